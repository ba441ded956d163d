#include "host-automation/ScrivelStyledPasteboardItem.h"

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

}  // namespace qm
