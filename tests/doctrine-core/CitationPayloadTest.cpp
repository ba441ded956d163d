// The citation payload's rendered text, fingerprint and JSON, and the host contract's records.
#include "DoctrineBuilders.h"
#include "doctrine-core/CitationResults.h"

#include <gtest/gtest.h>

using namespace doctrine;
using namespace doctrine::test;

namespace {

// Each argument has a default, so a test names only what it varies. Passing {} for the hierarchy
// gives an empty one, not the default chapter.
CitationPayload citedPayload(std::vector<HierarchyComponent> hierarchy = {HierarchyComponent{
                                 QStringLiteral("c1"), HierarchyKind::chapter, QStringLiteral("제1장")}},
                             std::vector<ExcludedCitationBlock> excluded = {}, const QString& text = QStringLiteral("본문")) {
    // Members are filled by position, so the order must match CitationPayload. The leading 1 comes
    // out as schemaVersion in the JSON, and the slashes in the address let the JSON test show that
    // they stay unescaped.
    return CitationPayload{1,
                           ContentUnitID(QStringLiteral("u1")),
                           text,
                           edition(QStringLiteral("e2025"), 2025),
                           regulation(QStringLiteral("reg"), QStringLiteral("e2025"), QStringLiteral("교리")),
                           std::move(hierarchy),
                           OfficialSource{QStringLiteral("교리와 장정"), QStringLiteral("https://example.org/a/b")},
                           std::move(excluded)};
}

ExcludedCitationBlock excludedBlock(const QString& id, const QString& name, const QString& reason) {
    return ExcludedCitationBlock{ContentBlockID(id), ContentBlockKind::table, name, reason};
}

}  // namespace

TEST(CitationPayload, RenderedTextHasFiveLinesOrSixWithExcludedBlocks) {
    struct Row {
        const char* name;
        CitationPayload payload;
        QString expected;
    };
    // Lines are joined by single line feeds with none at the end, and the sixth is added only when
    // blocks are excluded, showing their names and reasons but not their ids. The raw text is not
    // trimmed: one that ends in a line feed leaves a blank line before the edition.
    const std::vector<Row> rows = {
        {"five lines", citedPayload(),
         QStringLiteral("본문\n판본: e2025 판\n규정: 교리\n위치: 제1장\n공식 출처: 교리와 장정 \u2014 https://example.org/a/b")},
        {"empty hierarchy keeps the label's space", citedPayload({}),
         QStringLiteral("본문\n판본: e2025 판\n규정: 교리\n위치: \n공식 출처: 교리와 장정 \u2014 https://example.org/a/b")},
        {"titles joined by an angle quotation mark",
         citedPayload({HierarchyComponent{QStringLiteral("p"), HierarchyKind::part, QStringLiteral("제1편")},
                       HierarchyComponent{QStringLiteral("c"), HierarchyKind::chapter, QStringLiteral("제2장")}}),
         QStringLiteral("본문\n판본: e2025 판\n규정: 교리\n위치: 제1편 \u203A 제2장\n공식 출처: 교리와 장정 \u2014 "
                        "https://example.org/a/b")},
        {"six lines", citedPayload({}, {excludedBlock("t", "A", "r1"), excludedBlock("i", "B", "r2")}),
         QStringLiteral("본문\n판본: e2025 판\n규정: 교리\n위치: \n공식 출처: 교리와 장정 \u2014 https://example.org/a/b\n"
                        "인용 제외: A (r1), B (r2)")},
        {"raw text ending in a line feed", citedPayload({}, {}, QStringLiteral("끝\n")),
         QStringLiteral("끝\n\n판본: e2025 판\n규정: 교리\n위치: \n공식 출처: 교리와 장정 \u2014 https://example.org/a/b")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.payload.renderedText(), row.expected);
    }
}

TEST(CitationPayload, TheFingerprintHashesSortedCompactJsonWithSlashesUnescaped) {
    const CitationPayload p = citedPayload();
    // Comparing the bytes before their hash shows which field moved, which a digest alone could
    // not. Keys are sorted at each level, and an empty block list is written as [] rather than
    // left out.
    EXPECT_EQ(QString::fromUtf8(p.canonicalJson()),
              QStringLiteral(
                  R"({"edition":{"dataPackVersion":"1.0.0","displayName":"e2025 판","editionYear":2025,"id":"e2025",)"
                  R"("materialRevision":"r1","officialWebPublicationDate":"2024-05-28"},"exactRawText":"본문",)"
                  R"("excludedComplexBlocks":[],"hierarchy":[{"displayTitle":"제1장","id":"c1","kind":"chapter"}],)"
                  R"("officialSource":{"title":"교리와 장정","url":"https://example.org/a/b"},)"
                  R"("regulation":{"displayName":"교리","editionID":"e2025","id":"reg","stableHierarchyPath":["교리"]},)"
                  R"("schemaVersion":1,"unitID":"u1"})"));
    // The pinned digest ties the fingerprint to those exact bytes: a new field, another key order
    // or an escaped slash would change it.
    EXPECT_EQ(p.fingerprint().bytes.toHex(),
              QByteArray("31004d64637423cc20f83f29ebcbc9d7fe2755d96fd417397d566565db38ddcd"));
    EXPECT_EQ(citedPayload().fingerprint(), p.fingerprint());  // built apart, same bytes
    // This repeats the default chapter, because excluded blocks can only be passed after a
    // hierarchy. The added table is then the sole difference from p.
    const std::vector<HierarchyComponent> chapterOne{
        HierarchyComponent{QStringLiteral("c1"), HierarchyKind::chapter, QStringLiteral("제1장")}};
    EXPECT_EQ(citedPayload(chapterOne, {excludedBlock("t1", "표", "r1")})
                  .fingerprint()
                  .bytes.toHex(),
              QByteArray("e75b4d7ad3ec146102b5bd08af4d2fd372e9de86b9a7c77d5f1113385959926d"));
}

TEST(CitationPayload, OneReasonChangesEqualityAndFingerprint) {
    // Id, kind and name agree in both payloads, so the reason alone has to tell them apart.
    const CitationPayload a = citedPayload({}, {excludedBlock("t", "표", "r1")});
    const CitationPayload b = citedPayload({}, {excludedBlock("t", "표", "r2")});
    EXPECT_FALSE(a == b);
    EXPECT_NE(a.fingerprint(), b.fingerprint());
}

TEST(CitationPayload, TextWithoutAUtf8FormHasNoFingerprint) {
    // U+D800 is a high surrogate that needs a low one after it, but a Hangul syllable follows.
    // QString can store such UTF-16, while UTF-8 has no encoding for it.
    const CitationPayload lone = citedPayload({}, {}, QString(QChar(0xD800)) + QStringLiteral("본문"));
    EXPECT_FALSE(lone.isEncodable());
    EXPECT_THROW(lone.fingerprint(), CitationPayloadEncodingError);
    // Construction fails with the same error, so a payload that cannot be fingerprinted never
    // becomes a prepared citation.
    EXPECT_THROW(PreparedCitation(CitationHostTicket::issue(), CitationTargetDescription{}, lone),
                 CitationPayloadEncodingError);
    // A proper pair is fine.
    EXPECT_TRUE(citedPayload({}, {}, QStringLiteral("\U0001F600")).isEncodable());
}

TEST(CitationPayload, JsonRoundTripsAndRefusesUnknownRawValues) {
    const CitationPayload p = citedPayload({}, {excludedBlock("t", "표", "r")});
    const auto tree = qm::json::parse(p.canonicalJson());
    EXPECT_TRUE(CitationPayload::fromJson(qm::json::JsonNode(tree)) == p);

    // The message is valid, so the refusal comes from the unknown code, which is not mapped to
    // some default.
    const auto badFailure = qm::json::parse(R"({"code":"timeout","message":"x"})");
    EXPECT_THROW(CitationHostFailure::fromJson(qm::json::JsonNode(badFailure)), qm::json::JsonDecodeError);
    const auto failure = qm::json::parse(R"({"code":"copyFailed","message":"복사 실패"})");
    EXPECT_EQ(CitationHostFailure::fromJson(qm::json::JsonNode(failure)),
              (CitationHostFailure{CitationHostFailure::Code::copyFailed, QStringLiteral("복사 실패")}));
}

TEST(CitationPayload, ATargetWithoutPreviewLeavesTheKeyOutAndAnEmptyOneKeepsIt) {
    // With nullopt there is no preview; QString() in the next target is a preview that holds no
    // text. Both the JSON and the comparison must keep that difference.
    const CitationTargetDescription absent{CitationTargetKind::caretInsertion, QStringLiteral("문서"),
                                           QStringLiteral("설명"), std::nullopt};
    const CitationTargetDescription empty{CitationTargetKind::selectionReplacement, QStringLiteral("문서"),
                                          QStringLiteral("설명"), QString()};
    EXPECT_EQ(qm::json::write(absent.toJson()),
              QByteArray(R"({"displayDescription":"설명","documentDisplayName":"문서","kind":"caretInsertion"})"));
    EXPECT_EQ(qm::json::write(empty.toJson()),
              QByteArray(R"({"displayDescription":"설명","documentDisplayName":"문서","kind":"selectionReplacement",)"
                         R"("selectedTextPreview":""})"));
    for (const auto& target : {absent, empty}) {
        const auto tree = qm::json::parse(qm::json::write(target.toJson()));
        // A missing key reads back as nullopt and an empty string as a set preview. Qt compares
        // null and empty strings as equal, so QString() survives the trip through "".
        EXPECT_EQ(CitationTargetDescription::fromJson(qm::json::JsonNode(tree)), target);
    }
    // Only the preview differs here: an optional without a value is unequal to one holding an
    // empty string.
    EXPECT_FALSE(absent == (CitationTargetDescription{CitationTargetKind::caretInsertion, QStringLiteral("문서"),
                                                      QStringLiteral("설명"), QString()}));
}
