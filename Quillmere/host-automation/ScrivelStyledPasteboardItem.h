#pragma once
// One pasteboard item carrying styled text, in the type order the host reads best: its own
// XHTML and the same bytes as HTML (only when offered), then plain text, then RTF.
#include "host-automation/richtext/AttributedText.h"
#include "platform/Pasteboard.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace qm {

struct StyledTextRenditions {
    QString plainText;
    QByteArray rtf;
    // The host's XHTML fragment; absent when offersHostXhtml() says no.
    std::optional<QByteArray> hostXhtml;
};

// The XHTML rendition is offered only with a host font name, for text without a tab and
// without a paragraph whose first-line indent differs from its head indent.
bool offersHostXhtml(bool hasHostFontName, const QString& plainText, bool needsPreciseParagraphLayout);

PasteboardItem styledPasteboardItem(const StyledTextRenditions& renditions, const QString& hostXhtmlType);

// Styled text as one item: with a host font name, the host's RTF and (for a simple layout)
// its XHTML; without one, the general RTF export and no XHTML.
PasteboardItem attributedPasteboardItem(const AttributedText& text, const std::optional<QString>& scwFontName,
                                        const QString& hostXhtmlType);

}  // namespace qm
