/*
 * Builds the clipboard items that carry styled text to the host and prepares finished items for
 * the paste. attributedPasteboardItem derives the renditions from one attributed text, and
 * styledPasteboardItem files them under their types. hostPasteItems runs later, once the host's
 * styles are known, and rewrites only the office documents it can read. Its joinsRemainder flag
 * has to travel with the items, because the closing paragraph it reports must be joined after the
 * paste.
 */
#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "host-automation/richtext/RichPasteboardTypes.h"
#include "host-automation/richtext/RtfWriter.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

namespace qm {

bool offersHostXhtml(bool hasHostFontName, const QString& plainText, bool needsPreciseParagraphLayout) {
    return hasHostFontName && !plainText.contains(u'\t') && !needsPreciseParagraphLayout;
}

PasteboardItem styledPasteboardItem(const StyledTextRenditions& renditions, const QString& hostXhtmlType) {
    PasteboardItem item;
    // The host's own type and HTML carry the same bytes, so they are present or absent together.
    if (renditions.hostXhtml) {
        item[hostXhtmlType] = *renditions.hostXhtml;
        item[pasteboard_types::html] = *renditions.hostXhtml;
    }
    item[pasteboard_types::plainText] = renditions.plainText.toUtf8();
    item[pasteboard_types::rtf] = renditions.rtf;
    if (renditions.officeDocument) {
        item[pasteboard_type::officeDocument] = *renditions.officeDocument;
        item[pasteboard_type::officeDescriptor] = OdfClipboardDocument::objectDescriptor();
    }
    return item;
}

PasteboardItem attributedPasteboardItem(const AttributedText& text, const std::optional<QString>& scwFontName,
                                        const QString& hostXhtmlType, bool officeDocument, const QString& paragraphStyle) {
    StyledTextRenditions renditions;
    renditions.plainText = text.string();
    if (scwFontName) {
        // A tab or a precise paragraph layout leaves the item with RTF and plain text even when a
        // font name is given.
        if (offersHostXhtml(true, text.string(), ScrivelRichTextWriter::needsPreciseParagraphLayout(text)))
            renditions.hostXhtml = ScrivelRichTextWriter::xhtmlData(text, *scwFontName);
    }
    renditions.rtf = RtfWriter::rtfData(text, {scwFontName});
    if (officeDocument) {
        // Works on a copy, so the plain text and RTF keep the original string: with a font name,
        // "ab" becomes "ab" plus a line break here only, and the break takes the attributes of
        // "b". Without a name the text goes in unchanged.
        AttributedText inHostFont = text;
        if (scwFontName) {
            inHostFont.modifyAttributes({0, text.length()}, [&](TextAttributes& a) {
                // Runs without a font get an empty one first, since the family can only be set on
                // an existing font.
                if (!a.font) a.font = TextFont{};
                a.font->family = *scwFontName;
            });
            // The host's RTF ends every paragraph, the last one too: so does its document.
            if (!text.isEmpty() && !isParagraphSeparator(text.string().back()))
                inHostFont.appendText(QStringLiteral("\n"), text.attributesAt(text.length() - 1));
        }
        renditions.officeDocument = OdfClipboardDocument::written(inHostFont, nullptr, paragraphStyle);
    }
    return styledPasteboardItem(renditions, hostXhtmlType);
}

HostPasteItems hostPasteItems(std::vector<PasteboardItem> items, bool closesLastParagraph,
                              const OdfClipboardDocument::HostStyles& hostStyles) {
    HostPasteItems out;
    for (const PasteboardItem& item : items) {
        PasteboardItem prepared;
        for (const auto& [type, bytes] : item) {
            const auto document =
                pasteboard_type::isOfficeDocument(type) ? OdfClipboardDocument::read(bytes) : std::nullopt;
            // Other types, and an office document that cannot be read, pass through byte for byte.
            if (!document) {
                prepared[type] = bytes;
                continue;
            }
            const bool closes = closesLastParagraph && document->needsClosingParagraph(hostStyles);
            prepared[type] = document->pruned(closes, hostStyles);
            // One closed document is enough to set the flag for the whole paste, and later items
            // cannot clear it.
            out.joinsRemainder = out.joinsRemainder || closes;
        }
        out.items.push_back(std::move(prepared));
    }
    return out;
}

}  // namespace qm
