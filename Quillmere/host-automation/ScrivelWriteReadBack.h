#pragma once
// Whether a write into the host's text shows in what the host reports afterwards. A host may
// publish each paragraph as its own text element (LibreOffice Writer does): after a write of
// several lines the focused element holds only the paragraph with the caret, the lines before
// it are its preceding siblings, and a line separator stands where the text had a line break.
// A trailing paragraph mark of the written text may be kept or dropped by the host.
#include "foundation/Async.h"
#include "host-automation/DocumentTextRange.h"
#include "host-automation/ScrivelAutomation.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

struct HostTextReadBack {
    QString text;                                // the focused text element's text
    std::optional<DocumentTextRange> selection;  // its selection or caret
    QStringList preceding;                       // texts of the elements before it, nearest last
};

// How the write showed: in the whole text of one element, or paragraph by paragraph.
enum class WriteReadBack { notShown,
                           wholeText,
                           byParagraph };

// `expected` is the element's text before the write with the written text in place;
// `caret` is the end of the written text in it.
WriteReadBack writeShownInReadBack(const QString& expected, int64_t caret, const HostTextReadBack& readBack);

struct WriteShown {
    WriteReadBack how = WriteReadBack::notShown;
    // With byParagraph, when the paragraphs read are exactly the expected text's before the
    // caret's (no paragraph mark dropped): their texts as the host reported them, nearest last.
    QStringList preceding;
};

// The same against the host, from the contexts read before and after the write, which must be
// of the same document: the same window, title and file, and the same element unless the write
// showed paragraph by paragraph (the caret then is in a paragraph the write made) or the text
// written over spanned paragraphs (`spannedParagraphs`: the element holding it may have gone).
// The paragraphs before the focused element are read only when its own text does not show the
// write.
Task<WriteShown> writeShownInHost(ScrivelAutomation& automation, ScrivelAutomation::InsertionContext before,
                                  ScrivelAutomation::InsertionContext after, QString expected, int64_t caret,
                                  bool spannedParagraphs = false);

// Up to `count` elements just before `element` among its parent's children, nearest last.
std::vector<AxElement> precedingElements(Accessibility& accessibility, const AxElement& element, qsizetype count);
// Their texts (empty where one cannot be read).
QStringList elementTexts(Accessibility& accessibility, const std::vector<AxElement>& elements);

}  // namespace qm
