#pragma once
// Official doctrine text files for the tests: 19 articles over the twelve parts (part 3
// with three), every body tagged so a test can tell which file was accepted.
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "foundation/Json.h"
#include "sermon-data/PackResourceLookup.h"

#include <QString>
#include <atomic>
#include <vector>

namespace qm::test {

struct FixtureArticle {
    int64_t id = 0;
    QString title;
    QString sourceURL;
    QString body;
};

struct OfficialFixture {
    QString fetchedAt = QStringLiteral("2025-03-14T09:30:00+09:00");
    std::vector<FixtureArticle> articles;

    // Part of each of the 19 articles in file order.
    static std::vector<int> parts() { return {1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 10, 10, 11, 12}; }

    // A complete text; article n's body is "<tag> <part>편 <n>".
    static OfficialFixture complete(const QString& tag) {
        OfficialFixture f;
        const auto p = parts();
        for (int n = 0; n < 19; ++n) {
            const int64_t id = 195580 + n;
            f.articles.push_back({id, QStringLiteral("합성본 %1 편 이름").arg(p[size_t(n)]),
                                  QStringLiteral("https://%1/doctrine/%2").arg(ScrivelOfficialDoctrineLibrary::publisherHost()).arg(id),
                                  QStringLiteral("%1 %2편 %3").arg(tag).arg(p[size_t(n)]).arg(n)});
        }
        return f;
    }

    QByteArray bytes() const {
        std::vector<json::JsonValue> items;
        for (const auto& a : articles)
            items.push_back(json::JsonValue::object({{QStringLiteral("id"), json::JsonValue::integer(a.id)},
                                                     {QStringLiteral("title"), json::JsonValue::string(a.title)},
                                                     {QStringLiteral("sourceURL"), json::JsonValue::string(a.sourceURL)},
                                                     {QStringLiteral("body"), json::JsonValue::string(a.body)}}));
        return json::write(json::JsonValue::object({{QStringLiteral("fetchedAt"), json::JsonValue::string(fetchedAt)},
                                                    {QStringLiteral("articles"), json::JsonValue::array(std::move(items))}}));
    }
};

// A data pack that answers one base resource path (or none) and counts the questions.
class FakePackResources : public PackResourceLookup {
public:
    explicit FakePackResources(std::optional<QString> doctrine = std::nullopt) : m_doctrine(std::move(doctrine)) {}
    std::optional<QString> resourcePath(const QString&) const override { return std::nullopt; }
    std::optional<QString> baseResourcePath(const QString& name) const override {
        ++asked;
        lastName = name;
        return m_doctrine;
    }
    mutable std::atomic<int> asked{0};
    mutable QString lastName;

private:
    std::optional<QString> m_doctrine;
};

}  // namespace qm::test
