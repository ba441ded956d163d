/*
 * Reads the edition from JSON, tests it for completeness and groups its articles into parts. The
 * three steps are separate: decode() checks only the form, isCompleteOfficialText() the ids, texts
 * and hosts, and sections() the part numbers found in the titles. The free functions below do the
 * title and address parsing that the last two rely on.
 */
#include "doctrine/ScrivelOfficialDoctrineEdition.h"

#include "foundation/Ids.h"
#include "foundation/Json.h"

#include <QUrl>
#include <array>
#include <limits>

namespace qm {
namespace {

constexpr std::array<const char16_t*, 12> partNames{
    u"역사와 교리", u"헌법", u"조직과 행정법", u"의회법", u"교회 경제법", u"교역자은급법",
    u"재판법", u"감독·감독회장 선거법", u"연회 및 지방회 경계법", u"과정법", u"특별법 및 임시조치법",
    u"각종 정관 및 규정"};

// An internet date-time with a zone and whole seconds.
QDateTime decodeFetchedAt(const json::JsonNode& node) {
    // A date and time down to the second take 19 characters, so a point at index 19 starts a
    // fraction. Such text is treated as unparsable and ends in the same error. The dereference at
    // the end relies on fail() not returning.
    const QString text = node.toString();
    const bool hasFraction = text.size() > 19 && text[19] == u'.';
    const auto t = hasFraction ? std::nullopt : parseIso8601(text);
    if (!t) node.fail(QStringLiteral("expected an ISO 8601 date-time with a time zone and no fractional seconds"));
    return *t;
}

QString decodeUrl(const json::JsonNode& node) {
    // The text is returned as it was written, not as QUrl would normalise it, because the host is
    // later compared literally.
    QString text = node.toString();
    if (text.isEmpty() || !QUrl(text, QUrl::StrictMode).isValid()) node.fail(QStringLiteral("expected a URL"));
    return text;
}

}  // namespace

ScrivelOfficialDoctrineEdition ScrivelOfficialDoctrineEdition::decode(const QByteArray& utf8) {
    const json::JsonValue root = json::parse(utf8, 16);
    const json::JsonNode node(root);
    node.expect(json::JsonType::Object);
    ScrivelOfficialDoctrineEdition edition;
    edition.fetchedAt = decodeFetchedAt(node[QStringLiteral("fetchedAt")]);
    const auto items = node[QStringLiteral("articles")].elements();
    edition.articles.reserve(items.size());
    for (const auto& item : items) {
        item.expect(json::JsonType::Object);
        ScrivelOfficialDoctrineArticle a;
        a.id = item[QStringLiteral("id")].toInt64();
        a.title = item[QStringLiteral("title")].toString();
        a.sourceURL = decodeUrl(item[QStringLiteral("sourceURL")]);
        a.body = item[QStringLiteral("body")].toString();
        edition.articles.push_back(std::move(a));
    }
    return edition;
}

bool ScrivelOfficialDoctrineEdition::isCompleteOfficialText(const QString& publisherHost) const {
    // The exact count, the id range and the refusal of duplicates together prove that each id
    // occurs once, in whatever order the articles come.
    if (articles.size() != size_t(articleCount)) return false;
    std::array<bool, articleCount> seen{};
    for (const auto& a : articles) {
        // Id 195583 gives slot 3; the last allowed slot is 18, for 195598. The range test must
        // come before the array is indexed.
        const int64_t slot = a.id - firstArticleID;
        if (slot < 0 || slot >= articleCount || seen[size_t(slot)]) return false;
        seen[size_t(slot)] = true;
        if (a.title.isEmpty() || a.body.isEmpty()) return false;
        // A missing host compares unequal to any string, so an address without one is refused too.
        if (literalUrlHost(a.sourceURL) != publisherHost) return false;
    }
    return true;
}

std::optional<std::vector<ScrivelOfficialDoctrineSection>> ScrivelOfficialDoctrineEdition::sections() const {
    std::array<std::vector<ScrivelOfficialDoctrineArticle>, partCount> groups;
    for (const auto& a : articles) {
        // A title without a readable number gives 0 and so fails the range test, which also keeps
        // the index below within the array.
        const int64_t part = officialDoctrinePartNumber(a.title);
        if (part < 1 || part > partCount) return std::nullopt;
        groups[size_t(part - 1)].push_back(a);
    }
    std::vector<ScrivelOfficialDoctrineSection> out;
    out.reserve(partCount);
    for (int n = 1; n <= partCount; ++n) {
        auto& sources = groups[size_t(n - 1)];
        if (sources.empty()) return std::nullopt;
        // The body is a separate string joined in article order with a blank line between
        // articles, so the sources can be moved into the section afterwards.
        QString body = sources.front().body;
        for (size_t k = 1; k < sources.size(); ++k) body += QStringLiteral("\n\n") + sources[k].body;
        out.push_back(ScrivelOfficialDoctrineSection::make(n, officialDoctrinePartTitle(n), std::move(sources),
                                                           std::move(body)));
    }
    return out;
}

int64_t officialDoctrinePartNumber(const QString& title) {
    // "제 3 편" has "3" as its second piece and gives 3, while "제3편 x" has "x" there and gives 0.
    const QStringList pieces = title.split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() < 2) return 0;
    QStringView piece = pieces[1];
    bool negative = false;
    if (!piece.isEmpty() && (piece.front() == u'+' || piece.front() == u'-')) {
        negative = piece.front() == u'-';
        piece = piece.mid(1);
    }
    if (piece.isEmpty()) return 0;
    int64_t value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9') return 0;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, so the value never overflows: after 922337203685477580 a
        // digit 7 still fits, and an 8 gives 0.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return 0;  // does not fit
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

QString officialDoctrinePartTitle(int part) {
    if (part < 1 || part > int(partNames.size())) return {};
    return u'제' + QString::number(part) + QStringLiteral(u"편 ") + QString::fromUtf16(partNames[size_t(part - 1)]);
}

std::optional<QString> literalUrlHost(const QString& address) {
    // scheme ":" "//" authority; the scheme is a letter followed by letters, digits, + - .
    qsizetype i = 0;
    if (address.isEmpty() || !address[0].isLetter() || address[0].unicode() > 0x7f) return std::nullopt;
    while (i < address.size() && address[i] != u':') {
        const QChar c = address[i];
        // isLetterOrNumber() accepts letters of every script, hence the separate ASCII bound.
        if (c.unicode() > 0x7f || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) return std::nullopt;
        ++i;
    }
    // If no colon was found, i is at the end, the rest is empty and this test fails as well.
    if (!QStringView(address).mid(i).startsWith(u"://")) return std::nullopt;
    const qsizetype start = i + 3;
    qsizetype end = start;
    while (end < address.size() && address[end] != u'/' && address[end] != u'?' && address[end] != u'#') ++end;
    QStringView authority = QStringView(address).mid(start, end - start);
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) authority = authority.mid(at + 1);
    // A bracketed IPv6 address contains colons of its own, so it is taken out before the port is
    // cut at the last colon. The brackets are not part of the result.
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0) return std::nullopt;
        return authority.mid(1, close - 1).toString();
    }
    if (const qsizetype colon = authority.lastIndexOf(u':'); colon >= 0) authority = authority.left(colon);
    return authority.toString();
}

}  // namespace qm
