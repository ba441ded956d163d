// The reading pane's text view on a real QTextEdit: what an update changes (nothing, a
// restyle in place, or a new text at the top) and how scroll requests are carried out.
#include "app/ui/doctrine/ScrivelDoctrineTextView.h"
#include "doctrine/ScrivelOfficialDoctrineSection.h"
#include "platform/FontCatalog.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {


// Tests how the doctrine text view reacts to updates and jump requests, using sections made here
// from an id and a body. update() compares the section, font and size with what is shown and
// raises the coordinator's revision when it changes something. navigate() turns a range of the
// body into a document selection, scrolls to it and remembers the request's id. A section must be
// shown before a jump to it can work, so the tests call update() first.
ScrivelOfficialDoctrineSection section(int id, const QString& body) {
    return ScrivelOfficialDoctrineSection::make(id, QStringLiteral("제%1편").arg(id), {}, body);
}

// Two hundred lines, enough to overflow the 300 pixel pane so that scrolling can be observed. They
// are joined with a plain LF, which keeps body offsets equal to document positions.
QString longBody() {
    QStringList lines;
    for (int i = 1; i <= 200; ++i) lines << q(u"제%1조 교회의 조직과 운영에 관한 규정이 여기에 이어집니다.").arg(i);
    return lines.join(u'\n');
}

// Shows the view and lets pending events run, so that it has its size and layout before a test
// reads or sets the scroll bar.
struct Pane {
    ScrivelDoctrineTextView view;
    Pane() {
        view.resize(500, 300);
        view.show();
        QApplication::processEvents();
    }
    int scroll() const { return view.verticalScrollBar()->value(); }
};

TEST(DoctrineTextView, SameDocumentFontAndSizeChangeNothing) {
    Pane p;
    const auto part = section(3, longBody());
    p.view.update(part, QString(), 17);
    EXPECT_EQ(p.view.coordinator().revision, 1);
    EXPECT_EQ(p.view.toPlainText(), part.body);
    p.view.update(part, QString(), 17);
    // Still 1: a repeated update must not touch the document, since that could cost the reader
    // their selection and place.
    EXPECT_EQ(p.view.coordinator().revision, 1);
}

TEST(DoctrineTextView, NewSizeRestylesInPlaceKeepingTextSelectionAndPlace) {
    Pane p;
    const auto part = section(3, longBody());
    p.view.update(part, QString(), 17);
    QTextCursor c(p.view.document());
    c.setPosition(400);
    c.setPosition(420, QTextCursor::KeepAnchor);
    p.view.setTextCursor(c);
    // Set after the cursor, because setTextCursor() may scroll to make the cursor visible. The
    // value is then read back, as the scroll bar limits it to its range.
    p.view.verticalScrollBar()->setValue(300);
    const int placed = p.scroll();
    ASSERT_GT(placed, 0);

    p.view.update(part, QString(), 24);
    EXPECT_EQ(p.view.coordinator().revision, 2);
    EXPECT_EQ(p.view.toPlainText(), part.body);
    EXPECT_EQ(p.view.textCursor().anchor(), 400);
    EXPECT_EQ(p.view.textCursor().position(), 420);
    EXPECT_EQ(p.scroll(), placed);
    EXPECT_NEAR(FontCatalog::pointSize(p.view.document()->defaultFont()), 24, 1e-9);
    QTextCursor inside(p.view.document());
    // Outside the selected 400 to 420, so this shows that the whole text was restyled. The
    // character format is checked besides the default font because a format set on the text would
    // override that default.
    inside.setPosition(600);
    EXPECT_NEAR(FontCatalog::pointSize(inside.charFormat().font()), 24, 1e-9);
}

TEST(DoctrineTextView, AnotherPartStartsAtTheTop) {
    Pane p;
    p.view.update(section(3, longBody()), QString(), 17);
    // Moved away from the top first, so that the later value of 0 has to come from the change of
    // section.
    p.view.verticalScrollBar()->setValue(400);
    const auto other = section(7, q(u"제1조 재판\r\n제2조 다른 조문"));
    p.view.update(other, QString(), 17);
    EXPECT_EQ(p.view.coordinator().revision, 2);
    EXPECT_EQ(p.view.coordinator().documentID, 7);
    EXPECT_EQ(p.scroll(), 0);
    EXPECT_EQ(p.view.textCursor().position(), 0);
    EXPECT_FALSE(p.view.textCursor().hasSelection());
    EXPECT_EQ(p.view.document()->blockCount(), 2);  // CR LF is one break
}

TEST(DoctrineTextView, MissingFamilyFallsBackToTheSystemFont) {
    // The requested size is kept when the family is not found. An empty family name gives the
    // application's font in the same way.
    const QFont f = ScrivelDoctrineTextView::readingFont(QStringLiteral("No Such Family Anywhere"), 20);
    EXPECT_EQ(f.family(), QApplication::font().family());
    EXPECT_NEAR(FontCatalog::pointSize(f), 20, 1e-9);
    EXPECT_EQ(ScrivelDoctrineTextView::readingFont(QString(), 14).family(), QApplication::font().family());
}

TEST(DoctrineTextView, JumpsSelectTheirRangeOnceAndOnlyForTheShownPart) {
    // Offsets are the body's UTF-16 units; every CR LF before a range folds into one
    // document position.
    const QString body = q(u"제1조 가\r\n제2조 나\r\n\r\n제3조 다\n제4조 라");
    // The range counts units of the body; anchor and position are document positions. In
    // AfterThreeCrLf the range starts at 16 with three pairs before it, so the anchor is 13. The
    // body has 27 units, so its end is document position 24.
    struct Row {
        const char* name;
        int section;
        text::Utf16Range range;
        bool selects;
        int anchor, position;
    };
    const std::vector<Row> rows{
        {"BeforeAnyCrLf", 7, {0, 3}, true, 0, 3},
        {"AfterOneCrLf", 7, {7, 3}, true, 6, 9},
        {"AfterThreeCrLf", 7, {16, 3}, true, 13, 16},
        {"EndsAtTheEnd", 7, {body.size() - 1, 1}, true, int(body.size()) - 4, int(body.size()) - 3},
        {"EmptyAtTheEnd", 7, {body.size(), 0}, true, int(body.size()) - 3, int(body.size()) - 3},
        {"PastTheEnd", 7, {body.size() - 1, 2}, false, 0, 0},
        {"OtherPart", 3, {0, 3}, false, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A new pane for each row, so a selection or remembered jump from an earlier row cannot
        // make an ignored one look applied.
        Pane p;
        p.view.update(section(7, body), QString(), 17);
        const auto jump = ScrivelDoctrineJumpRequest::make(r.section, r.range);
        p.view.navigate(jump);
        EXPECT_EQ(p.view.textCursor().anchor(), r.anchor);
        EXPECT_EQ(p.view.textCursor().position(), r.position);
        // A request that is out of range or meant for another section leaves the remembered id
        // unset, so it does not count as carried out.
        EXPECT_EQ(p.view.coordinator().lastJumpID, r.selects ? std::optional<QUuid>(jump.id) : std::nullopt);
        if (r.selects) {
            EXPECT_EQ(p.view.textCursor().selectedText(), body.mid(r.range.location, r.range.length));
        }
    }
}

TEST(DoctrineTextView, EachRequestRunsOnceAndANewOneForTheSamePlaceRunsAgain) {
    Pane p;
    const auto part = section(3, longBody());
    p.view.update(part, QString(), 17);
    const qsizetype far = part.body.indexOf(q(u"제180조"));
    // Kept so that the same id can be sent twice. The id decides whether a jump runs, not the
    // range.
    const auto jump = ScrivelDoctrineJumpRequest::make(3, {far, 5});
    p.view.navigate(jump);
    const int there = p.scroll();
    EXPECT_GT(there, 0);
    EXPECT_EQ(p.view.textCursor().selectedText(), q(u"제180조"));

    // The user scrolls back up; re-rendering with the same request leaves the place alone.
    p.view.verticalScrollBar()->setValue(0);
    p.view.navigate(jump);
    EXPECT_EQ(p.scroll(), 0);
    // A fresh request for the same range scrolls again.
    p.view.navigate(ScrivelDoctrineJumpRequest::make(3, {far, 5}));
    // The range is still selected from the first jump, so the view must scroll even though the
    // selection does not change.
    EXPECT_EQ(p.scroll(), there);
}

}  // namespace
}  // namespace qm
