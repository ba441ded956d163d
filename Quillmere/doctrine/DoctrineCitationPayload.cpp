/*
 * Freezes a reviewed citation into a payload after checking that text and source agree. The core
 * mapping compares the styled text with the canonical payload, takes the fingerprint, derives the
 * labelled source and builds the insertion payload, whose constructor checks that source before
 * archiving the text. Reading the text back compares it with the plain string stored beside the
 * archive. Failed checks raise the same invalidPayload error.
 */
#include "doctrine/DoctrineCitationPayload.h"

#include "doctrine/DoctrineCitationError.h"
#include "foundation/Text.h"
#include "host-automation/richtext/AttributedTextArchive.h"

#include <QStringList>
#include <QUrl>

namespace qm {

namespace {

[[noreturn]] void citationPayloadInvalid() { throw DoctrineCitationFailure(DoctrineCitationError::invalidPayload); }

}  // namespace

DoctrineCitationPayload::DoctrineCitationPayload(const AttributedText& text, DoctrineCitationSource s,
                                                 std::optional<QString> font, bool followsLineSpacing)
    : source(std::move(s)), scwFontName(std::move(font)), followsDocumentLineSpacing(followsLineSpacing) {
    // These six must be filled in. The address is checked on its own below, and exclusionNotices
    // may be empty.
    for (const QString* field : {&source.contentUnitID, &source.editionLabel, &source.locationLabel,
                                 &source.sourceRevision, &source.dataPackVersion, &source.citationText})
        if (field->isEmpty()) citationPayloadInvalid();
    // Strict mode refuses a malformed address instead of repairing it. A relative address has no
    // scheme and fails the scheme check.
    const QUrl url(source.officialURL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) citationPayloadInvalid();
    if (url.host().isEmpty()) citationPayloadInvalid();
    // Both labels and the address must occur in the source lines, so the separate fields cannot
    // name a source the text does not show.
    for (const QString* part : {&source.editionLabel, &source.locationLabel, &source.officialURL})
        if (!text::canonicalFind(source.citationText, *part)) citationPayloadInvalid();
    // Equal length is refused too: source lines of 40 units need a text of at least 41.
    const QString& plain = text.string();
    // A body must stand before the source lines, which end the text exactly.
    if (plain.size() <= source.citationText.size() || !plain.endsWith(source.citationText, Qt::CaseSensitive))
        citationPayloadInvalid();
    if (!AttributedTextArchive::isSecurelyEncodable(text)) citationPayloadInvalid();
    std::optional<QByteArray> archive = AttributedTextArchive::archived(text);
    if (!archive) citationPayloadInvalid();
    archivedText = std::move(*archive);
    plainText = plain;
}

AttributedText DoctrineCitationPayload::attributedText() const {
    std::optional<AttributedText> restored = AttributedTextArchive::unarchived(archivedText);
    if (!restored || restored->string() != plainText) citationPayloadInvalid();
    return std::move(*restored);
}

namespace {

DoctrineCitationSource citationSourceOf(const doctrine::CitationPayload& payload, const QString& rendered) {
    QStringList titles;
    for (const auto& h : payload.hierarchy) titles << h.displayTitle;
    QString location = titles.join(QStringLiteral(" \u203A "));
    // Titles A and B give "A › B"; an empty hierarchy joins to an empty string and takes the
    // regulation's name, since an empty location label would be refused.
    if (location.isEmpty()) location = payload.regulation.displayName;
    std::vector<QString> notices;
    for (const auto& b : payload.excludedComplexBlocks)
        notices.push_back(b.displayName + QStringLiteral(" (") + b.reason + QLatin1Char(')'));
    // The source lines are what follows the raw text and one separator unit: after a raw text of
    // 100 units they start at index 101.
    return DoctrineCitationSource{payload.unitID.rawValue(),
                                  payload.edition.displayName,
                                  location,
                                  payload.officialSource.url,
                                  payload.edition.materialRevision,
                                  payload.edition.dataPackVersion,
                                  rendered.mid(payload.exactRawText.size() + 1),
                                  std::move(notices)};
}

doctrine::CitationPayloadFingerprint citationMappingFingerprint(const doctrine::CitationPayload& payload,
                                                                const AttributedText& text) {
    if (payload.schemaVersion != 1 || payload.exactRawText.isEmpty()) citationPayloadInvalid();
    if (text.string() != payload.renderedText()) citationPayloadInvalid();
    // An encoding error is turned into invalidPayload, so callers of the mapping meet one failure
    // type for a bad payload.
    try {
        return payload.fingerprint();
    } catch (const doctrine::CitationPayloadEncodingError&) {
        citationPayloadInvalid();
    }
}

}  // namespace

// Members are initialised in the order the struct declares them, so the fingerprint step has
// compared the text with renderedText() before citationSourceOf cuts the source lines out of it by
// position. Declaring insertionPayload before payloadFingerprint would cut first and check later.
DoctrineCitationCoreMapping::DoctrineCitationCoreMapping(const doctrine::CitationPayload& payload,
                                                         const AttributedText& text, std::optional<QString> font,
                                                         bool followsLineSpacing)
    : canonicalPayload(payload),
      payloadFingerprint(citationMappingFingerprint(payload, text)),
      insertionPayload(text, citationSourceOf(payload, text.string()), std::move(font), followsLineSpacing) {}

}  // namespace qm
