// The host-side citation payload: every check from the canonical payload to the archive.
#include "CitationBridgeFixtures.h"
#include "doctrine/DoctrineCitationError.h"
#include "doctrine/DoctrineCitationPayload.h"

#include <QPointF>
#include <functional>
#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;

// The same message stands for every refusal of this kind and names no single field.
const QString kInvalid = QStringLiteral("인용 본문과 판본·위치·공식 출처를 확인하지 못했습니다.");

// Returns nullopt when the mapping accepts the pair. The mapping does its checks in the
// constructor, so building the temporary is enough to run them.
std::optional<DoctrineCitationError> mappingError(const doctrine::CitationPayload& payload, const AttributedText& text) {
    try {
        DoctrineCitationCoreMapping(payload, text, std::nullopt, false);
    } catch (const DoctrineCitationFailure& f) {
        return f.error();
    }
    return std::nullopt;
}

TEST(DoctrineCitationPayload, AMappingTakesItsSourceFromTheCanonicalPayload) {
    doctrine::CitationPayload payload = bridgePayload();
    // The excluded blocks appear twice in the source, in this order: as one notice each, and
    // joined by a comma on a final line of the citation text.
    payload.excludedComplexBlocks = {
        doctrine::ExcludedCitationBlock{doctrine::ContentBlockID(QStringLiteral("t")), doctrine::ContentBlockKind::table,
                                        QStringLiteral("표"), QStringLiteral("텍스트 인용에 포함되지 않음")},
        doctrine::ExcludedCitationBlock{doctrine::ContentBlockID(QStringLiteral("i")), doctrine::ContentBlockKind::image,
                                        QStringLiteral("이미지"), QStringLiteral("텍스트 인용에 포함되지 않음")}};
    // Rendered only after the blocks are added, because the exclusion line is part of the text
    // that the mapping compares.
    const AttributedText text(payload.renderedText());
    const DoctrineCitationCoreMapping mapping(payload, text, std::nullopt, false);
    const DoctrineCitationSource& s = mapping.insertionPayload.source;
    EXPECT_EQ(s.contentUnitID, QStringLiteral("u1"));
    EXPECT_EQ(s.editionLabel, QStringLiteral("2025판"));
    // The titles of the two hierarchy components, joined from the outermost inwards.
    EXPECT_EQ(s.locationLabel, QStringLiteral("제1장 \u203A 제1조"));
    EXPECT_EQ(s.officialURL, QStringLiteral("https://example.org/doctrine/2025"));
    EXPECT_EQ(s.sourceRevision, QStringLiteral("r7"));
    EXPECT_EQ(s.dataPackVersion, QStringLiteral("1.0.0"));
    // This is the rendered text without its body: it begins at the edition line, and the body
    // sentence is not repeated in it.
    EXPECT_EQ(s.citationText, QStringLiteral("판본: 2025판\n규정: 교리\n위치: 제1장 \u203A 제1조\n"
                                             "공식 출처: 교리와 장정 \u2014 https://example.org/doctrine/2025\n"
                                             "인용 제외: 표 (텍스트 인용에 포함되지 않음), 이미지 (텍스트 인용에 포함되지 않음)"));
    EXPECT_EQ(s.exclusionNotices, (std::vector<QString>{QStringLiteral("표 (텍스트 인용에 포함되지 않음)"),
                                                        QStringLiteral("이미지 (텍스트 인용에 포함되지 않음)")}));
    EXPECT_EQ(mapping.payloadFingerprint, payload.fingerprint());
    EXPECT_EQ(mapping.insertionPayload.plainText, payload.renderedText());
    // Reads the archived text back, so this also covers the round trip through the archive.
    EXPECT_EQ(mapping.insertionPayload.attributedText(), text);

    // Also ties the fixtures together: the constructor throws if the written-out text differs from
    // what the default payload renders. With nothing excluded there are no notices.
    const DoctrineCitationCoreMapping plain(bridgePayload(), AttributedText(bridgeRenderedText()), std::nullopt, false);
    EXPECT_TRUE(plain.insertionPayload.source.exclusionNotices.empty());
}

TEST(DoctrineCitationPayload, EveryBrokenPieceIsRefusedAsInvalid) {
    struct Row {
        const char* name;
        std::function<void(doctrine::CitationPayload&)> change;
        bool refused;
    };
    // Each row breaks one piece of a valid payload. An address needs a host and an http or https
    // scheme, and the scheme's letter case does not matter. The lone surrogate U+DC00 is the
    // second half of a pair with no first half before it, so the text is not valid UTF-16.
    const std::vector<Row> rows = {
        {"schema 2", [](auto& p) { p.schemaVersion = 2; }, true},
        {"empty raw text", [](auto& p) { p.exactRawText.clear(); }, true},
        {"no hierarchy takes the regulation's name", [](auto& p) { p.hierarchy.clear(); }, false},
        {"no hierarchy and no regulation name",
         [](auto& p) {
             // Without a hierarchy the location falls back to the regulation's name, so both must
             // go before there is no location left.
             p.hierarchy.clear();
             p.regulation.displayName.clear();
         },
         true},
        {"empty revision", [](auto& p) { p.edition.materialRevision.clear(); }, true},
        {"empty pack version", [](auto& p) { p.edition.dataPackVersion.clear(); }, true},
        {"empty edition name", [](auto& p) { p.edition.displayName.clear(); }, true},
        {"HTTPS in capitals", [](auto& p) { p.officialSource.url = QStringLiteral("HTTPS://example.org/d"); }, false},
        {"plain http", [](auto& p) { p.officialSource.url = QStringLiteral("http://example.org/d"); }, false},
        {"ftp", [](auto& p) { p.officialSource.url = QStringLiteral("ftp://example.org/d"); }, true},
        {"no scheme", [](auto& p) { p.officialSource.url = QStringLiteral("example.org/d"); }, true},
        {"no host", [](auto& p) { p.officialSource.url = QStringLiteral("https:///d"); }, true},
        {"lone surrogate", [](auto& p) { p.exactRawText += QChar(0xDC00); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh payload for each row keeps one change from leaking into the next.
        doctrine::CitationPayload p = bridgePayload();
        row.change(p);
        // The text is rendered from the changed payload, so the two always agree and a refusal can
        // only come from the broken piece.
        const auto error = mappingError(p, AttributedText(p.renderedText()));
        if (row.refused)
            EXPECT_EQ(error, std::optional<DoctrineCitationError>(DoctrineCitationError::invalidPayload));
        else
            EXPECT_EQ(error, std::nullopt);
    }
    EXPECT_EQ(localizedDescription(DoctrineCitationError::invalidPayload), kInvalid);
}

TEST(DoctrineCitationPayload, TheTextMustBeTheRenderedTextUnitForUnit) {
    // Precomposed against conjoining jamo: canonically equal, not the same units.
    const doctrine::CitationPayload nfc = bridgePayload(QStringLiteral("한글"));
    QString nfd = nfc.renderedText();
    // The body opens the rendered text, so replacing its first two units changes the body alone.
    // Two precomposed syllables become six jamo: the text looks the same but is four units longer.
    nfd.replace(0, 2, QStringLiteral("\u1112\u1161\u11AB\u1100\u1173\u11AF"));
    EXPECT_EQ(mappingError(nfc, AttributedText(nfd)), DoctrineCitationError::invalidPayload);
    // A single trailing space is enough to be refused; nothing is trimmed before comparing.
    EXPECT_EQ(mappingError(nfc, AttributedText(nfc.renderedText() + QLatin1Char(' '))),
              DoctrineCitationError::invalidPayload);
}

TEST(DoctrineCitationPayload, ThePayloadItselfRefusesASourceItDoesNotEndWith) {
    const doctrine::CitationPayload p = bridgePayload();
    // Supplies a source known to be accepted. The rows then call the payload's constructor
    // directly, so it has to catch each fault without the mapping's checks in front of it.
    const DoctrineCitationCoreMapping good(p, AttributedText(p.renderedText()), std::nullopt, false);
    const DoctrineCitationSource source = good.insertionPayload.source;
    struct Row {
        const char* name;
        QString text;
        std::function<void(DoctrineCitationSource&)> change;
    };
    // The text must hold something before the citation lines and must end with them. The edition,
    // location and address rows change one field and leave citationText as it was, so the field no
    // longer occurs in the lines the reader would see.
    const std::vector<Row> rows = {
        {"source lines alone", source.citationText, [](auto&) {}},
        {"not ending with them", p.renderedText() + QStringLiteral("\n덧붙임"), [](auto&) {}},
        {"edition not in the lines", p.renderedText(), [](auto& s) { s.editionLabel = QStringLiteral("2023판"); }},
        {"location not in the lines", p.renderedText(), [](auto& s) { s.locationLabel = QStringLiteral("제9장"); }},
        {"address not in the lines", p.renderedText(),
         [](auto& s) { s.officialURL = QStringLiteral("https://example.org/other"); }},
        {"empty unit id", p.renderedText(), [](auto& s) { s.contentUnitID.clear(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DoctrineCitationSource changed = source;
        row.change(changed);
        EXPECT_THROW(DoctrineCitationPayload(AttributedText(row.text), changed, std::nullopt, false),
                     DoctrineCitationFailure);
    }
    // One attribute that cannot be archived safely spoils the whole text.
    AttributedText styled(p.renderedText());
    TextAttributes odd;
    odd.custom.insert(QStringLiteral("point"), QVariant(QPointF(1, 2)));
    // Only the first character carries the attribute and the text itself is correct, so the
    // refusal comes from the QPointF value alone.
    styled.setAttributes({0, 1}, odd);
    EXPECT_THROW(DoctrineCitationPayload(styled, source, std::nullopt, false), DoctrineCitationFailure);
}

TEST(DoctrineCitationPayload, AnArchiveIsProvedAgainstItsPlainText) {
    const doctrine::CitationPayload p = bridgePayload();
    DoctrineCitationCoreMapping mapping(p, AttributedText(p.renderedText()), std::nullopt, false);
    DoctrineCitationPayload altered = mapping.insertionPayload;
    // The fields can be changed after construction, so reading compares again: the archive still
    // holds the old text, without the exclamation mark, and the difference is refused.
    altered.plainText += QLatin1Char('!');
    EXPECT_THROW(altered.attributedText(), DoctrineCitationFailure);
    DoctrineCitationPayload corrupted = mapping.insertionPayload;
    // The length is given because the second byte is zero; without it QByteArray would stop there
    // and keep one byte of the nine.
    corrupted.archivedText = QByteArray("\xff\x00garbage", 9);
    EXPECT_THROW(corrupted.attributedText(), DoctrineCitationFailure);
}

}  // namespace
}  // namespace qm
