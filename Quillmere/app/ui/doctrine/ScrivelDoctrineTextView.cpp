/*
 * Shows one section of text read-only and moves the selection to requested ranges. update() has to
 * run before navigate(): it loads the body, styles it and records in m_coordinator which section
 * is shown, and navigate() passes over a request for another section. Both rely on m_body and the
 * list of CR LF offsets, through which documentPosition() turns body offsets into cursor
 * positions.
 */
#include "app/ui/doctrine/ScrivelDoctrineTextView.h"

#include "doctrine-ui/ParagraphLayout/DoctrineParagraphLayout.h"
#include "doctrine/ScrivelOfficialDoctrineSection.h"
#include "platform/FontCatalog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <algorithm>

namespace qm {
namespace {

QTextBlockFormat baseStyle() {
    QTextBlockFormat f;
    f.setLineHeight(ScrivelDoctrineTextView::lineSpacing, QTextBlockFormat::LineDistanceHeight);
    return f;
}

}  // namespace

ScrivelDoctrineTextView::ScrivelDoctrineTextView(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("scrivel.doctrine.body"));
    setAccessibleName(QStringLiteral(u"교리와 장정 본문"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    // The bar stays on so that the wrap width does not change when a text outgrows the pane.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    document()->setDocumentMargin(0);
}

QFont ScrivelDoctrineTextView::readingFont(const QString& family, double points) {
    QFont font = QApplication::font();
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
        font = QFont(family);
        font.setWeight(QFont::Normal);
        font.setStyle(QFont::StyleNormal);
    }
    FontCatalog::setPointSize(font, points);
    return font;
}

void ScrivelDoctrineTextView::applyBaseStyle(const QFont& font) {
    QTextDocument* doc = document();
    doc->setDefaultFont(font);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextCharFormat chars;
    chars.setFont(font, QTextCharFormat::FontPropertiesAll);
    all.setCharFormat(chars);         // replaces the bold markers of an earlier layout
    all.setBlockFormat(baseStyle());  // and its indents
    // Has to follow the two resets above, which would otherwise wipe the bold and indents it sets.
    doctrine::DoctrineParagraphLayout::apply(*doc, font, baseStyle());
    // The constructor sets the document margin to 0, so these frame margins are the whole inset:
    // 18 at the sides, 14 above and below.
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setLeftMargin(horizontalInset);
    frame.setRightMargin(horizontalInset);
    frame.setTopMargin(verticalInset);
    frame.setBottomMargin(verticalInset);
    doc->rootFrame()->setFrameFormat(frame);
}

// Hides QWidget::update(), so a repaint request through this class has to name the base. The id
// alone decides whether the text is the same; the body is not compared.
void ScrivelDoctrineTextView::update(const ScrivelOfficialDoctrineSection& section, const QString& fontName,
                                     double fontSize) {
    const bool sameDocument = m_coordinator.documentID == section.id;
    if (sameDocument && m_coordinator.previousFontName == fontName && m_coordinator.previousSize == fontSize) return;

    const QFont font = readingFont(fontName, fontSize);
    if (sameDocument) {
        // Only the font or size changed: restyle the same text in one edit, keeping the
        // selection and the reader's place.
        const int scroll = verticalScrollBar()->value();
        QTextCursor batch(document());
        batch.beginEditBlock();
        applyBaseStyle(font);
        batch.endEditBlock();
        verticalScrollBar()->setValue(scroll);
    } else {
        m_body = section.body;
        m_crlfLineFeeds.clear();
        // Resuming at i + 2 steps past the whole pair and leaves the list ascending, as the binary
        // search in documentPosition() needs. "A\r\nB\r\nC" has pairs at 1 and 4, so 2 and 5 are
        // stored.
        for (qsizetype i = m_body.indexOf(QStringLiteral("\r\n")); i >= 0; i = m_body.indexOf(QStringLiteral("\r\n"), i + 2))
            m_crlfLineFeeds.push_back(i + 1);
        QTextCursor batch(document());
        batch.beginEditBlock();
        document()->setPlainText(m_body);
        applyBaseStyle(font);
        batch.endEditBlock();
        QTextCursor top(document());
        top.setPosition(0);
        setTextCursor(top);
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    m_coordinator.documentID = section.id;
    m_coordinator.previousFontName = fontName;
    m_coordinator.previousSize = fontSize;
    ++m_coordinator.revision;
}

int ScrivelDoctrineTextView::documentPosition(qsizetype bodyOffset) const {
    // Counts the LFs strictly before the offset. With LFs at 2 and 5, offset 6 has two before it
    // and becomes 4; offset 2, the LF itself, has none and stays 2, the start of the next
    // paragraph.
    const auto folded = std::lower_bound(m_crlfLineFeeds.begin(), m_crlfLineFeeds.end(), bodyOffset) - m_crlfLineFeeds.begin();
    return int(bodyOffset - folded);
}

void ScrivelDoctrineTextView::navigate(const std::optional<ScrivelDoctrineJumpRequest>& request) {
    if (!request || m_coordinator.lastJumpID == request->id) return;
    if (m_coordinator.documentID != request->sectionID) return;
    const auto& r = request->range;
    if (r.location < 0 || r.length < 0 || r.location + r.length > m_body.size()) return;
    // Marked as done only after the checks, so a request for a section not yet shown can still be
    // carried out by a later call.
    m_coordinator.lastJumpID = request->id;
    QTextCursor c(document());
    c.setPosition(documentPosition(r.location));
    c.setPosition(documentPosition(r.end()), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

}  // namespace qm
