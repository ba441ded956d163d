#pragma once
// Small sermon-data files built in code, a temporary resource folder and a recording
// data-pack double.
#include "sermon-data/HymnLibrary.h"
#include "sermon-data/PackResourceLookup.h"
#include "sermon-data/ResponsiveReadingLibrary.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>

// Readable failure output (every test file of this program includes this header).
#include "TestSupport.h"  // PrintTo for QString

namespace qm {
inline void PrintTo(const HymnOption& o, std::ostream* os) { *os << '{' << o.number << ", " << o.title.toStdString() << '}'; }
inline void PrintTo(const ResponsiveReadingOption& o, std::ostream* os) {
    *os << '{' << o.number << ", " << o.title.toStdString() << '}';
}
inline void PrintTo(const HymnImageResource& o, std::ostream* os) {
    *os << '{' << o.number << ", " << o.title.toStdString() << ", " << o.path.toStdString() << '}';
}
}  // namespace qm

namespace qm::test {

// A book whose chapter c has verseCounts[c-1] verses, texts "<name> c:v".
inline QJsonObject bookJson(const QString& name, const QString& shortName, std::vector<int> verseCounts) {
    QJsonObject chapters;
    int total = 0;
    for (size_t c = 0; c < verseCounts.size(); ++c) {
        QJsonObject verses;
        for (int v = 1; v <= verseCounts[c]; ++v)
            verses[QString::number(v)] = QStringLiteral("%1 %2:%3").arg(name).arg(c + 1).arg(v);
        chapters[QString::number(c + 1)] = verses;
        total += verseCounts[c];
    }
    return {{"name", name}, {"short", shortName}, {"chapters", chapters}, {"verseCount", total}};
}

inline QJsonObject libraryJson(const QString& translation, const QJsonArray& books) {
    int total = 0;
    for (const auto& b : books) total += b.toObject()["verseCount"].toInt();
    return {{"version", 1}, {"translation", translation}, {"verseCount", total}, {"books", books}};
}

inline QJsonObject smallLibrary(const QString& translation) {
    return libraryJson(translation, {bookJson("창세기", "창", {3, 2}), bookJson("출애굽기", "출", {2})});
}

inline QByteArray bytes(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

inline QJsonObject hymnsJson(std::vector<int> numbers) {
    QJsonArray hymns;
    for (int n : numbers)
        hymns.append(QJsonObject{{"number", n}, {"title", QStringLiteral("찬송 %1").arg(n)}, {"lyrics", QStringLiteral("%1장 가사").arg(n)}});
    return {{"version", 1}, {"hymns", hymns}};
}

inline QJsonObject readingsJson(std::vector<int> numbers) {
    QJsonArray readings;
    for (int n : numbers)
        readings.append(QJsonObject{{"number", n}, {"title", QStringLiteral("교독 %1").arg(n)}, {"lines", QJsonArray{QJsonObject{{"kind", "leader"}, {"text", "인도"}}}}});
    return {{"version", 1}, {"readings", readings}};
}

inline void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write fixture");
    f.write(data);
}

// Pack double: answers from two maps, records every question and can run a hook
// after answering, before the caller goes on (to act "during" a load).
class FakePack : public PackResourceLookup {
public:
    std::map<QString, QString> files;  // relative path -> file
    std::map<QString, QString> base;   // base resource name -> file
    std::function<void(const QString& question)> onLookup;

    std::optional<QString> resourcePath(const QString& relativePath) const override {
        return answer(QStringLiteral("file:") + relativePath, files, relativePath);
    }
    std::optional<QString> baseResourcePath(const QString& name) const override {
        return answer(QStringLiteral("base:") + name, base, name);
    }
    QStringList questions() const {
        std::lock_guard lock(m_mutex);
        return m_questions;
    }

private:
    std::optional<QString> answer(const QString& question, const std::map<QString, QString>& map,
                                  const QString& key) const {
        {
            std::lock_guard lock(m_mutex);
            m_questions << question;
        }
        auto it = map.find(key);
        const auto result = it == map.end() ? std::nullopt : std::optional<QString>(it->second);
        if (onLookup) onLookup(question);  // after the answer: the pack may change under the caller
        return result;
    }
    mutable std::mutex m_mutex;
    mutable QStringList m_questions;
};

}  // namespace qm::test
