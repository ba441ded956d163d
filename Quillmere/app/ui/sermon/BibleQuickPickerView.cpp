/*
 * Lets the user pick a passage step by step, from testament and category to book, chapter and
 * verse, with a row of buttons for each step. A click changes the shared quick pick or the model
 * and does not redraw anything itself; the next refresh() shows the result. Each row remembers a
 * text key of the choices it was built from and makes new buttons only when that key changes, then
 * updates the selected marks every time. The book buttons are placed by hand, the others by
 * layouts.
 */
#include "app/ui/sermon/BibleQuickPickerView.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/AdaptiveGrid.h"
#include "app/ui/sermon/QuickChoiceButton.h"
#include "app/ui/sermon/QuickPickerParts.h"
#include "sermon-assistant/SermonQuickPick.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

// Shares the width left after the 7-pixel gaps and keeps the result between 42 and 124. At width
// 500, five books get (500 - 28) / 5 = 94.4, cut to 94; two would get 246.5 and are held at 124;
// twelve would get 35.25 and are raised to 42. A count of zero is treated as one, which avoids a
// division by zero.
int bibleQuickBookButtonWidth(int gridWidth, int booksInRow) {
    const int n = std::max(1, booksInRow);
    const double w = double(gridWidth - 7 * (n - 1)) / n;
    return int(std::clamp(w, 42.0, 124.0));
}

// Each row takes 43 pixels, a 36-pixel button plus a gap of 7, matching the steps in
// layoutBooks(). Three rows give 130, while their buttons start at 3 and end at 125. No rows still
// reserve the height of one, 44.
int bibleQuickBookAreaHeight(int rows) { return 43 * std::max(1, rows) + 1; }

namespace {

// The fixed width lines up the buttons of all rows: 34 plus the row spacing of 8 makes 42, the
// left margin the notice uses.
QLabel* rowLabel(const QString& text) {
    auto* l = new QMLabel(text, TextStyle::caption, QMLabel::Tone::primary);
    l->setFont(QMDesign::font(TextStyle::caption, QFont::DemiBold));
    l->setFixedWidth(34);
    return l;
}

QString testamentTitle(BibleTestament t) {
    switch (t) {
    case BibleTestament::oldTestament: return QStringLiteral("구약");
    case BibleTestament::newTestament: return QStringLiteral("신약");
    case BibleTestament::apocrypha: return QStringLiteral("외경");
    }
    // Reached only by a value outside the three enumerators; the switch has no default.
    return {};
}

// Empties a row of buttons. takeAt hands over the layout item, which is deleted here at once, but
// the widget is deleted later because its own click may have led to the rebuild. It is hidden
// first so that it does not linger on screen until then.
void clearLayout(QHBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

}  // namespace

// The final refresh() touches every row, so all widgets must exist before it runs.
BibleQuickPickerView::BibleQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick, QWidget* parent)
    : QWidget(parent), m_model(model), m_pick(std::move(pick)) {
    const QuickPickerParts::Frame frame = QuickPickerParts::pickerFrame(this, QStringLiteral("버튼으로 구절 선택"), 8);
    QVBoxLayout* v = frame.grids;
    m_reset = new QPushButton(symbol(QStringLiteral("xmark.circle"), palette().color(QPalette::ButtonText)),
                              QStringLiteral("선택 해제"));
    m_reset->setFlat(true);
    identify(m_reset, QStringLiteral("sermon.bibleQuick.reset"), QStringLiteral("선택 해제"));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_pick->resetBibleQuickSelection(true); });
    frame.header->addWidget(m_reset);

    // The buttons get a layout of their own inside the row, returned through the reference
    // parameter. clearLayout can then empty it without removing the label or the stretch that
    // keeps the buttons to the left.
    auto makeRow = [&](const QString& label, QHBoxLayout*& buttons, int spacing) {
        auto* row = new QWidget;
        row->setFixedHeight(34);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(rowLabel(label));
        buttons = new QHBoxLayout;
        buttons->setSpacing(spacing);
        h->addLayout(buttons);
        h->addStretch(1);
        v->addWidget(row);
        return row;
    };
    m_testamentRow = makeRow(QStringLiteral("구분"), m_testamentButtons, 8);
    m_categoryRow = makeRow(QStringLiteral("분류"), m_categoryButtons, 7);

    m_bookArea = new QWidget;
    auto* bh = new QHBoxLayout(m_bookArea);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->setSpacing(8);
    auto* bookLabel = rowLabel(QStringLiteral("성경"));
    bookLabel->setContentsMargins(0, 8, 0, 0);
    bh->addWidget(bookLabel, 0, Qt::AlignTop);
    m_bookGrid = new QWidget;
    // The grid is a plain widget without a layout, so its resize events are caught here to place
    // the book buttons anew.
    m_bookGrid->installEventFilter(this);
    bh->addWidget(m_bookGrid, 1);
    v->addWidget(m_bookArea);

    m_notice = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary);
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(42, 0, 0, 0);
    v->addWidget(m_notice);

    m_chapters = makeScrollRow(QStringLiteral("장"));
    m_verses = makeScrollRow(QStringLiteral("절"));
    v->addWidget(m_chapters.row);
    v->addWidget(m_verses.row);
    refresh();
}

// Builds a row that can be wider than the view and hides both scroll bars. The buttons layout ends
// in a stretch that must stay last: the refresh methods insert buttons before it by index and
// remove old ones by deleting the widgets, rather than with clearLayout, which would take the
// stretch away too.
BibleQuickPickerView::ScrollRow BibleQuickPickerView::makeScrollRow(const QString& label) {
    ScrollRow r;
    r.row = new QWidget;
    r.row->setFixedHeight(40);
    auto* h = new QHBoxLayout(r.row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(rowLabel(label));
    r.scroll = new QScrollArea;
    r.scroll->setFrameShape(QFrame::NoFrame);
    r.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    r.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    r.scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    r.buttons = new QHBoxLayout(inner);
    r.buttons->setContentsMargins(0, 2, 0, 2);
    r.buttons->setSpacing(6);
    r.buttons->addStretch(1);
    r.scroll->setWidget(inner);
    // The row sits on the card: no band of window colour behind the buttons.
    r.scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    h->addWidget(r.scroll, 1);
    return r;
}

// Brings the whole picker in line with the model and is cheap to call often, since unchanged rows
// keep their buttons. Clearing the selection is offered only while a book is selected.
void BibleQuickPickerView::refresh() {
    m_reset->setEnabled(m_model.selectedBibleQuickBookID().has_value());
    refreshTestaments();
    refreshCategories();
    refreshBooks();
    const auto notice = m_pick->selectedBibleQuickBookNotice();
    m_notice->setText(notice.value_or(QString()));
    m_notice->setVisible(notice.has_value());
    refreshChapters();
    refreshVerses();
}

void BibleQuickPickerView::refreshTestaments() {
    const auto testaments = quickPickerTestaments(m_model.bibleTranslation());
    QString key;
    for (auto t : testaments) key += QString::number(int(t));
    // The buttons are replaced only when the set of testaments differs from the one last shown, so
    // a mere change of selection leaves them in place.
    if (key != m_testamentKey) {
        m_testamentKey = key;
        clearLayout(m_testamentButtons);
        for (auto t : testaments) {
            auto* b = new QuickChoiceButton(testamentTitle(t), std::nullopt, 72, {});
            b->setObjectName(QStringLiteral("sermon.bibleQuick.testament.") + QString::number(int(t)));
            b->setProperty("testament", int(t));
            connect(b, &QAbstractButton::clicked, this, [this, t] { m_pick->selectBibleQuickTestament(t); });
            m_testamentButtons->addWidget(b);
        }
    }
    // Runs on every refresh, also when nothing was rebuilt. The testament is read back from the
    // button's property, so no separate list of buttons is needed.
    for (int i = 0; i < m_testamentButtons->count(); ++i)
        if (auto* b = qobject_cast<QuickChoiceButton*>(m_testamentButtons->itemAt(i)->widget()))
            b->setSelected(b->property("testament").toInt() == int(m_model.selectedBibleQuickTestament()));
}

void BibleQuickPickerView::refreshCategories() {
    const auto categories = m_pick->bibleQuickCategories();
    QString key;
    // The comma keeps neighbouring names apart, so two different lists do not run together into
    // the same key.
    for (auto c : categories) key += rawValue(c) + QLatin1Char(',');
    if (key != m_categoryKey) {
        m_categoryKey = key;
        clearLayout(m_categoryButtons);
        for (auto c : categories) {
            QuickChoiceButton::Style style;
            style.twoLines = true;  // caption size, but one line that shrinks to 72 %
            style.maxLines = 1;
            style.minimumScale = 0.72;
            style.padding = 4;
            style.minHeight = 30;
            auto* b = new QuickChoiceButton(displayName(c), std::nullopt, 72, style);
            b->setFixedHeight(30);
            b->setObjectName(QStringLiteral("sermon.bibleQuick.category.") + rawValue(c));
            b->setToolTip(categoryDetail(c));
            b->setAccessibleName(displayName(c) + QStringLiteral(", ") + categoryDetail(c));
            b->setProperty("category", rawValue(c));
            connect(b, &QAbstractButton::clicked, this, [this, c] { m_pick->selectBibleQuickCategory(c); });
            m_categoryButtons->addWidget(b);
        }
    }
    // With no category chosen, the test of sel comes first, so *sel is never read and no button is
    // marked.
    const auto sel = m_model.selectedBibleQuickCategory();
    for (int i = 0; i < m_categoryButtons->count(); ++i)
        if (auto* b = qobject_cast<QuickChoiceButton*>(m_categoryButtons->itemAt(i)->widget()))
            b->setSelected(sel && b->property("category").toString() == rawValue(*sel));
}

// The key holds each book's name and shown name and closes each row with a semicolon: rows A, B
// and C with shown names a, b and c give "A|a,B|b,;C|c,;". A new shown name or another split into
// rows therefore also leads to a rebuild.
void BibleQuickPickerView::refreshBooks() {
    const auto rows = m_pick->bibleQuickBookRows();
    QString key;
    for (const auto& row : rows) {
        for (const auto& book : row) key += book.name + QLatin1Char('|') + m_pick->bibleQuickBookDisplayName(book) + QLatin1Char(',');
        key += QLatin1Char(';');
    }
    if (key != m_bookKey) {
        m_bookKey = key;
        // These buttons belong to no layout, so m_bookRows is the only way to reach them; it must
        // be cleared before the new ones go in, or the deleted pointers would be laid out again.
        for (auto& row : m_bookRows)
            for (auto* b : row) {
                b->hide();
                b->deleteLater();
            }
        m_bookRows.clear();
        for (const auto& row : rows) {
            std::vector<QuickChoiceButton*> buttons;
            for (const auto& book : row) {
                QuickChoiceButton::Style style;
                style.twoLines = true;
                auto* b = new QuickChoiceButton(m_pick->bibleQuickBookDisplayName(book), m_pick->bibleQuickBookSubtitle(book),
                                                std::nullopt, style, m_bookGrid);
                b->setObjectName(QStringLiteral("sermon.bibleQuick.book.") + book.name);
                b->setToolTip(book.name);
                b->setProperty("book", book.name);
                // The book is captured by value because rows ends with this call, long before the
                // click.
                connect(b, &QAbstractButton::clicked, this, [this, book] { m_pick->selectBibleQuickBook(book); });
                // A child created after its parent is already visible stays hidden until it is
                // shown.
                b->show();
                buttons.push_back(b);
            }
            m_bookRows.push_back(std::move(buttons));
        }
        m_bookArea->setFixedHeight(bibleQuickBookAreaHeight(int(rows.size())));
        // Called directly because a grid that keeps its size gets no resize event, and the new
        // buttons would have no place.
        layoutBooks();
    }
    // Rows and buttons match by position. The bounds on both sides keep the indexing valid even if
    // the two shapes differ.
    for (size_t r = 0; r < rows.size() && r < m_bookRows.size(); ++r)
        for (size_t i = 0; i < rows[r].size() && i < m_bookRows[r].size(); ++i)
            m_bookRows[r][i]->setSelected(m_pick->isBibleQuickBookSelected(rows[r][i]));
}

// Places the buttons from the grid's current width, each row with its own button width. At width
// 500 a row of five has buttons 94 wide at x = 0, 101, 202, 303 and 404; the next row starts 43
// pixels lower.
void BibleQuickPickerView::layoutBooks() {
    const int width = m_bookGrid->width();
    int y = 3;
    for (const auto& row : m_bookRows) {
        const int w = bibleQuickBookButtonWidth(width, int(row.size()));
        int x = 0;
        for (auto* b : row) {
            b->setGeometry(x, y, w, 36);
            x += w + 7;
        }
        y += 36 + 7;
    }
}

bool BibleQuickPickerView::eventFilter(QObject* o, QEvent* e) {
    if (o == m_bookGrid && e->type() == QEvent::Resize) layoutBooks();
    // The event is passed on, so the grid still handles its own resize.
    return QWidget::eventFilter(o, e);
}

// Without a book the row is hidden and the method ends early, keeping the old buttons and key;
// coming back to the same book then needs no rebuild. The prologue book is part of the key because
// its button comes and goes with it.
void BibleQuickPickerView::refreshChapters() {
    const auto book = m_pick->selectedBibleQuickChapterBook();
    m_chapters.row->setVisible(book.has_value());
    const auto prologueBook = m_pick->selectedBibleQuickPrologueBook();
    if (!book) return;
    const QString key = book->name + QLatin1Char('|') + (prologueBook ? prologueBook->name : QString());
    if (key != m_chapters.key) {
        // A new book: its chapter buttons replace the old ones (Psalms: 150 of them).
        m_chapters.key = key;
        for (auto& [n, b] : m_chapters.byNumber) {
            b->hide();
            b->deleteLater();
        }
        m_chapters.byNumber.clear();
        if (m_chapters.prologue) {
            m_chapters.prologue->hide();
            m_chapters.prologue->deleteLater();
            m_chapters.prologue = nullptr;
        }
        // Counts the insert position, so the prologue comes first, the chapters follow in order
        // and the stretch stays behind them.
        int at = 0;
        if (prologueBook) {
            auto* b = new QuickChoiceButton(QStringLiteral("서문"), std::nullopt, std::nullopt, {});
            b->setObjectName(QStringLiteral("sermon.bibleQuick.prologue"));
            connect(b, &QAbstractButton::clicked, this, [this] {
                // The prologue book is asked for again at the click, since it may have changed or
                // gone since the button was made. All its chapters are then put in the model, and
                // the reference is updated last, when the selection is complete.
                const auto pb = m_pick->selectedBibleQuickPrologueBook();
                if (!pb) return;
                m_pick->selectBibleQuickBook(*pb);
                std::set<int64_t> all;
                for (const auto& [c, verses] : pb->versesByChapter) all.insert(c);
                m_model.setSelectedBibleQuickChapters(all);
                m_pick->updateBibleReferenceFromQuickSelection();
            });
            m_chapters.buttons->insertWidget(at++, b);
            m_chapters.prologue = b;
        }
        for (const auto& [c, verses] : book->versesByChapter) {
            auto* b = new QuickChoiceButton(QString::number(c) + QStringLiteral("장"), std::nullopt, std::nullopt, {});
            b->setObjectName(QStringLiteral("sermon.bibleQuick.chapter.") + QString::number(c));
            // A copy with a plain name, because a structured binding such as c cannot be captured
            // by a lambda before C++20.
            const int64_t chapter = c;
            connect(b, &QAbstractButton::clicked, this, [this, chapter] { m_pick->selectBibleQuickChapter(chapter); });
            m_chapters.buttons->insertWidget(at++, b);
            m_chapters.byNumber[c] = b;
        }
        m_chapters.scroll->horizontalScrollBar();
    }
    // The prologue takes precedence: while it is selected no chapter button is marked, although
    // the model holds its chapters as chosen.
    const bool prologue = m_pick->isBibleQuickPrologueSelected();
    if (m_chapters.prologue) m_chapters.prologue->setSelected(prologue);
    const auto& chosen = m_model.selectedBibleQuickChapters();
    for (auto& [n, b] : m_chapters.byNumber) b->setSelected(!prologue && chosen.count(n) > 0);
}

// Verses are offered only when exactly one chapter is chosen, because a verse number alone would
// not say which of several chapters it belongs to. The key pairs the book with that chapter, so a
// change of either replaces the buttons.
void BibleQuickPickerView::refreshVerses() {
    const auto book = m_pick->selectedBibleQuickBook();
    const auto& chapters = m_model.selectedBibleQuickChapters();
    const bool shown = book && chapters.size() == 1;
    m_verses.row->setVisible(shown);
    if (!shown) return;
    const int64_t c = *chapters.begin();
    const QString key = book->name + QLatin1Char('|') + QString::number(c);
    if (key != m_verses.key) {
        m_verses.key = key;
        for (auto& [n, b] : m_verses.byNumber) {
            b->hide();
            b->deleteLater();
        }
        m_verses.byNumber.clear();
        // A chosen chapter that the book does not list leaves the row without buttons.
        const auto it = book->versesByChapter.find(c);
        int at = 0;
        if (it != book->versesByChapter.end())
            for (int64_t verse : it->second) {
                auto* b = new QuickChoiceButton(QString::number(verse) + QStringLiteral("절"), std::nullopt, std::nullopt, {});
                b->setObjectName(QStringLiteral("sermon.bibleQuick.verse.") + QString::number(verse));
                connect(b, &QAbstractButton::clicked, this, [this, verse, c] { m_pick->selectBibleQuickVerse(verse, c); });
                m_verses.buttons->insertWidget(at++, b);
                m_verses.byNumber[verse] = b;
            }
    }
    const auto& ranges = m_model.selectedBibleQuickVerseRanges();
    const auto r = ranges.find(c);
    // Both ends of the range count: lower 16 and upper 18 mark verses 16, 17 and 18. A chapter
    // without an entry marks none.
    for (auto& [n, b] : m_verses.byNumber)
        b->setSelected(r != ranges.end() && n >= r->second.lower && n <= r->second.upper);
}

}  // namespace qm
