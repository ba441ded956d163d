/*
 * Cleans, compares and stores keyword lists, and gathers the excerpts related to one keyword into
 * a single text. Comparison goes through the NFC form, while the lists keep the spelling they were
 * given. encode and decode convert between a list and its stored JSON text and report failure as
 * none; neither trims or removes duplicates, which is left to normalized.
 */
#include "doctrine/ScrivelDoctrineMemoKeywords.h"

#include "doctrine/DoctrineTextLines.h"
#include "foundation/Json.h"

namespace qm::ScrivelDoctrineMemoKeywords {

const QStringList& defaults() {
    static const QStringList list{
        QStringLiteral(u"구역회"), QStringLiteral(u"당회"), QStringLiteral(u"지방회"), QStringLiteral(u"연회"),
        QStringLiteral(u"직분"), QStringLiteral(u"목사"), QStringLiteral(u"장로"), QStringLiteral(u"권사"),
        QStringLiteral(u"집사"), QStringLiteral(u"임원"), QStringLiteral(u"재판"), QStringLiteral(u"선거"),
        QStringLiteral(u"재산"), QStringLiteral(u"은급")};
    return list;
}

bool equal(const QString& a, const QString& b) { return text::canonicallyEqual(a, b); }

qsizetype indexOf(const QStringList& keywords, const QString& keyword) {
    // Normalised once for the whole search; the plain comparison in the loop spares normalising an
    // entry that already matches exactly.
    const QString wanted = text::nfc(keyword);
    for (qsizetype i = 0; i < keywords.size(); ++i)
        if (keywords[i] == keyword || text::nfc(keywords[i]) == wanted) return i;
    return -1;
}

bool contains(const QStringList& keywords, const QString& keyword) { return indexOf(keywords, keyword) >= 0; }

QStringList normalized(const QStringList& keywords) {
    QStringList out;
    QStringList seen;  // canonical forms
    for (const QString& k : keywords) {
        const QString trimmed = doctrine_text::trimWhitespaceAndNewlines(k);
        if (trimmed.isEmpty()) continue;
        // The canonical form serves only to find duplicates; out keeps the first occurrence as it
        // was spelled, trimmed. " 목사 ", "" and "목사" give the single entry "목사".
        const QString key = text::nfc(trimmed);
        if (seen.contains(key)) continue;
        seen << key;
        out << trimmed;
    }
    return out;
}

std::optional<QString> encode(const QStringList& keywords) {
    std::vector<json::JsonValue> items;
    items.reserve(size_t(keywords.size()));
    for (const QString& k : keywords) items.push_back(json::JsonValue::string(k));
    json::WriteOptions options;
    options.escapeSlash = true;
    const QByteArray bytes = json::write(json::JsonValue::array(std::move(items)), options);
    QString text = QString::fromUtf8(bytes);
    // fromUtf8 replaces malformed bytes, so a difference after the round trip means the text does
    // not stand for the bytes written, and none is returned instead of altered keywords.
    if (text.toUtf8() != bytes) return std::nullopt;
    return text;
}

std::optional<QStringList> decode(const QString& stored) {
    try {
        const json::JsonValue root = json::parse(stored.toUtf8(), 4);
        const json::JsonNode node(root);
        QStringList out;
        for (const auto& item : node.elements()) out << item.toString();
        return out;
    } catch (const json::JsonDecodeError&) {
        // A decode error at any point discards the elements read so far, so a caller gets the
        // whole list or none.
        return std::nullopt;
    }
}

QString separator() {
    return QStringLiteral("\n\n") + QString(20, QChar(0x2500)) + QStringLiteral("\n\n");
}

QString collectionText(const std::vector<ScrivelOfficialDoctrineSection>& sections, const QString& keyword) {
    QStringList blocks;
    std::optional<int> previousSection;
    for (const auto& section : sections) {
        for (const auto& e : section.excerpts) {
            if (!e.relates(keyword)) continue;
            QString block;
            // previousSection starts empty and moves only with related excerpts, so skipped ones
            // never use up a title. Related excerpts A and B of part 1 and C of part 2 give three
            // blocks: title 1 with A, B without a title, title 2 with C.
            if (previousSection != e.sectionID) block += e.sectionTitle + QStringLiteral("\n\n");
            if (!e.context.isEmpty()) block += e.context + u'\n';
            block += e.body;
            blocks << block;
            previousSection = e.sectionID;
        }
    }
    if (blocks.isEmpty()) return QStringLiteral(u"관련 내용을 찾지 못했습니다.");
    return blocks.join(separator());
}

ScrivelOfficialDoctrineSection collection(const std::vector<ScrivelOfficialDoctrineSection>& sections,
                                          const QString& keyword, int id) {
    // When nothing relates to the keyword, the section still gets a text: the not-found sentence
    // of collectionText.
    return ScrivelOfficialDoctrineSection::make(id, keyword + QStringLiteral(u" 관련 내용"), {},
                                                collectionText(sections, keyword));
}

}  // namespace qm::ScrivelDoctrineMemoKeywords
