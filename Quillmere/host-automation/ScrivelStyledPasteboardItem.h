#pragma once
// One pasteboard item carrying styled text, in the type order the host reads best: its own
// XHTML and the same bytes as HTML (only when offered), then plain text, then RTF; for a host
// that pastes LibreOffice's clipboard document, that document as well, which it reads first.
#include "host-automation/richtext/AttributedText.h"
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "platform/Pasteboard.h"
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace qm {

struct StyledTextRenditions {
    QString plainText;
    QByteArray rtf;
    // The host's XHTML fragment; absent when offersHostXhtml() says no.
    std::optional<QByteArray> hostXhtml;
    // LibreOffice's clipboard document of the text; absent for other hosts.
    std::optional<QByteArray> officeDocument;
};

// The XHTML rendition is offered only with a host font name, for text without a tab and
// without a paragraph whose first-line indent differs from its head indent.
bool offersHostXhtml(bool hasHostFontName, const QString& plainText, bool needsPreciseParagraphLayout);

PasteboardItem styledPasteboardItem(const StyledTextRenditions& renditions, const QString& hostXhtmlType);

// Styled text as one item: with a host font name, the host's RTF and (for a simple layout)
// its XHTML; without one, the general RTF export and no XHTML. With officeDocument, also the
// text as LibreOffice's clipboard document (in the host font, when one is named): Writer
// pastes that without the page-level changes its RTF import makes.
// Its paragraphs are of `paragraphStyle` there (the host's name of the style at the insertion
// point; the default style when empty).
PasteboardItem attributedPasteboardItem(const AttributedText& text, const std::optional<QString>& scwFontName,
                                        const QString& hostXhtmlType, bool officeDocument = false,
                                        const QString& paragraphStyle = {});

// Items about to be pasted into the host: a LibreOffice clipboard document among them is
// pruned to the styles its text uses, so the paste adds none to the user's style sheet. With
// closesLastParagraph, one whose text does not end its last paragraph gets a closing empty
// paragraph (OdfClipboardDocument::pruned; `hostStyles` say where none is needed), and
// joinsRemainder says the paste must then be joined to what follows it.
struct HostPasteItems {
    std::vector<PasteboardItem> items;
    bool joinsRemainder = false;
};
HostPasteItems hostPasteItems(std::vector<PasteboardItem> items, bool closesLastParagraph,
                              const OdfClipboardDocument::HostStyles& hostStyles = {});

}  // namespace qm
