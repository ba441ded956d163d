#include "host-automation/ScrivelStyledPasteboardItem.h"
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "host-automation/richtext/RichPasteboardTypes.h"
#include "host-automation/richtext/RtfWriter.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

namespace qm {

bool offersHostXhtml(bool hasHostFontName, const QString& plainText, bool needsPreciseParagraphLayout)
{
    return hasHostFontName && !plainText.contains(u'\t') && !needsPreciseParagraphLayout;
}

PasteboardItem styledPasteboardItem(const StyledTextRenditions& renditions, const QString& hostXhtmlType)
{
    PasteboardItem item;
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
                                        const QString& hostXhtmlType, bool officeDocument)
{
    StyledTextRenditions renditions;
    renditions.plainText = text.string();
    if (scwFontName) {
        if (offersHostXhtml(true, text.string(), ScrivelRichTextWriter::needsPreciseParagraphLayout(text)))
            renditions.hostXhtml = ScrivelRichTextWriter::xhtmlData(text, *scwFontName);
    }
    renditions.rtf = RtfWriter::rtfData(text, {scwFontName});
    if (officeDocument) {
        AttributedText inHostFont = text;
        if (scwFontName)
            inHostFont.modifyAttributes({0, text.length()}, [&](TextAttributes& a) {
                if (!a.font) a.font = TextFont{};
                a.font->family = *scwFontName;
            });
        renditions.officeDocument = OdfClipboardDocument::written(inHostFont, nullptr);
    }
    return styledPasteboardItem(renditions, hostXhtmlType);
}

std::vector<PasteboardItem> hostPasteItems(std::vector<PasteboardItem> items)
{
    std::vector<PasteboardItem> out;
    for (const PasteboardItem& item : items) {
        PasteboardItem prepared;
        for (const auto& [type, bytes] : item) {
            const auto document =
                pasteboard_type::isOfficeDocument(type) ? OdfClipboardDocument::read(bytes) : std::nullopt;
            prepared[type] = document ? document->pruned() : bytes;
        }
        out.push_back(std::move(prepared));
    }
    return out;
}

}  // namespace qm
