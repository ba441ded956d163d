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
enum class WriteReadBack { notShown, wholeText, byParagraph };

// `expected` is the element's text before the write with the written text in place;
// `caret` is the end of the written text in it.
WriteReadBack writeShownInReadBack(const QString& expected, int64_t caret, const HostTextReadBack& readBack);

// The same against the host, from the contexts read before and after the write, which must be
// of the same document: the same window, title and file, and the same element unless the write
// showed paragraph by paragraph (the caret then is in a paragraph the write made). The
// paragraphs before the focused element are read only when its own text does not show the write.
Task<WriteReadBack> writeShownInHost(ScrivelAutomation& automation, ScrivelAutomation::InsertionContext before,
                                     ScrivelAutomation::InsertionContext after, QString expected, int64_t caret);

}  // namespace qm
