/*
 * Shows a sermon as read-only plain text and selects and reveals a passage on request. The caller
 * may pass the same values to display again and again: text, document id and focus id are
 * remembered separately, and each is acted on when it differs. Ranges refer to the text as passed
 * in, so they are converted before they are used in the document.
 */
#include "app/ui/corwell/CorwellSermonTextScrollView.h"

#include "app/ui/components/QMDesign.h"
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace qm {

namespace {

// Line spacing 6 over the whole document (kept out of the undo history, which is off).
void applyCorwellReaderLineSpacing(QTextDocument* document) {
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(6, QTextBlockFormat::LineDistanceHeight);
    all.mergeBlockFormat(format);
}

}  // namespace

CorwellSermonTextScrollView::CorwellSermonTextScrollView(QWidget* parent) : QTextEdit(parent) {
    resize(640, 420);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit{background:transparent;}"));
    setFont(QMDesign::systemFont(15));
    setAcceptRichText(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setViewportMargins(12, 10, 12, 10);
    document()->setDocumentMargin(0);
    setAccessibleName(QStringLiteral("코웰 설교 전체 본문"));
}

int CorwellSermonTextScrollView::documentPosition(const QString& text, qsizetype offset) {
    qsizetype folded = 0;
    const qsizetype end = std::min(offset, text.size());
    // The document holds a CR LF pair as one break, so each pair that lies wholly before the
    // offset moves the position back by one. In "a\r\nb" the offset of b is 3 and its position is
    // 2.
    for (qsizetype i = 0; i + 1 < end; ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n') {
            ++folded;
            ++i;
        }
    return static_cast<int>(offset - folded);
}

void CorwellSermonTextScrollView::forget() {
    // The shown text is kept. The next display then starts at the top and acts on its focus again,
    // even if that focus was handled before, but need not load an identical text.
    m_displayedSelectionID.reset();
    m_displayedFocusID.reset();
}

void CorwellSermonTextScrollView::display(const QString& text, const QString& selectionID,
                                          const std::optional<CorwellReadingFocus>& readingFocus) {
    // Compared before the stored id is overwritten on the next line.
    const bool sameDocument = m_displayedSelectionID && *m_displayedSelectionID == selectionID;
    m_displayedSelectionID = selectionID;
    // Compared with the stored original, since the document's own text has its line ends folded.
    // Line spacing belongs to the blocks, so it is applied again after the text is replaced.
    if (m_shownText != text) {
        m_shownText = text;
        setPlainText(text);
        applyCorwellReaderLineSpacing(document());
    }
    if (!sameDocument) {
        QTextCursor start(document());
        start.setPosition(0);
        setTextCursor(start);
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }

    // A focus is acted on once: later updates and the user's own scrolling stay.
    const std::optional<QUuid> id = readingFocus ? std::optional(readingFocus->id) : std::nullopt;
    if (id == m_displayedFocusID) return;
    // Recorded before the range is checked, so a focus with an unusable range is not tried again.
    // A missing focus resets the id, and the same focus can then be acted on later.
    m_displayedFocusID = id;
    if (!readingFocus) return;
    const qsizetype location = readingFocus->range.location;
    const qsizetype length = readingFocus->range.length;
    if (location == CorwellReadingFocus::notFound || location < 0 || length < 1) return;
    // Subtracting avoids overflow in location + length. For a text of 100, location 90 passes with
    // length 10 and is refused with 11.
    if (m_shownText.size() < location || m_shownText.size() - location < length) return;
    // The cursor ends at the start of the range, so revealing it shows where the passage begins.
    QTextCursor range(document());
    range.setPosition(documentPosition(m_shownText, location + length));
    range.setPosition(documentPosition(m_shownText, location), QTextCursor::KeepAnchor);
    setTextCursor(range);
    ensureCursorVisible();
}

}  // namespace qm
