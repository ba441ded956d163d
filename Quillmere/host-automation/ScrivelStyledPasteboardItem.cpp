#include "host-automation/ScrivelStyledPasteboardItem.h"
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
    return item;
}

PasteboardItem attributedPasteboardItem(const AttributedText& text, const std::optional<QString>& scwFontName,
                                        const QString& hostXhtmlType)
{
    StyledTextRenditions renditions;
    renditions.plainText = text.string();
    if (scwFontName) {
        if (offersHostXhtml(true, text.string(), ScrivelRichTextWriter::needsPreciseParagraphLayout(text)))
            renditions.hostXhtml = ScrivelRichTextWriter::xhtmlData(text, *scwFontName);
    }
    renditions.rtf = RtfWriter::rtfData(text, {scwFontName});
    return styledPasteboardItem(renditions, hostXhtmlType);
}

}  // namespace qm
