/*
 * Shows the coming Sunday as a two-line button and opens a pop-up listing the Sundays of its year.
 * setContent() stores the content and updates the texts, the badge and the accessible name;
 * showYear() later builds the pop-up from that stored content. Mouse and keyboard both end in
 * showYear(), as does the press registered in the constructor. An open pop-up is not updated, so
 * new content appears in it at the next opening.
 */
#include "app/ui/shell/header/ScrivelUpcomingSundayHeader.h"

#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/shell/SectionPlaceholder.h"
#include "app/ui/shell/header/LiturgicalColorBadge.h"
#include "platform/BuildInfo.h"
#include "suite-ui/VantorAccessibility.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

// A label that cuts its text at the tail on its last line (two lines at most).
class DetailLabel : public QLabel {
public:
    explicit DetailLabel(QWidget* parent) : QLabel(parent) {
        // Characters that look like markup are shown as they stand.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFont(QMDesign::systemFont(13, QFont::Medium));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Computed after setFont(), since it depends on that font. A line spacing of 17 gives 36.
        setMaximumHeight(fontMetrics().lineSpacing() * 2 + 2);
    }
    // As wide as the text on one line; narrower, it wraps.
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_text) + 2, QLabel::sizeHint().height()); }
    // A small minimum lets the layout narrow the label; refit() then shortens the text to the
    // width it got.
    QSize minimumSizeHint() const override { return QSize(40, fontMetrics().lineSpacing()); }
    void setFullText(const QString& text) {
        // The whole text is kept, so each refit starts from it and a label that grows wider gets
        // its words back.
        m_text = text;
        setToolTip(text);
        refit();
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        refit();
    }

private:
    // Chooses the text to show for the present width. sizeHint() takes its width from m_text and
    // not from the shown text, so shortening does not make the label ask for less width and shrink
    // further.
    void refit() {
        const QFontMetrics fm(font());
        // At least 1, since a label not yet laid out may have no width.
        const int width = std::max(1, contentsRect().width());
        // Measures the text wrapped at this width; 10000 merely leaves the height free. With a
        // line spacing of 17, a text up to 34 high is shown whole.
        if (fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, m_text).height() <= fm.lineSpacing() * 2) {
            setText(m_text);
            return;
        }
        // Two lines: the text up to where the second line ends, then "…".
        QString shown = m_text;
        // The mark is measured together with the text because it takes room too and may wrap. If
        // nothing fits, the loop ends on an empty text and the mark stands alone.
        while (!shown.isEmpty() &&
               fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, shown + QStringLiteral("…")).height() > fm.lineSpacing() * 2)
            shown.chop(1);
        setText(shown + QStringLiteral("…"));
    }
    QString m_text;
};

// One Sunday of the year list.
class SundayRow : public QWidget {
public:
    SundayRow(const ScrivelChurchCalendarViewModel::SundaySummary& s, bool current, QWidget* parent)
        : QWidget(parent), m_current(current) {
        setObjectName(QStringLiteral("scrivel.header.sunday.") + s.id());
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, current ? 10 : 7, 8, current ? 10 : 7);
        row->setSpacing(10);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        mono.setBold(current);
        auto* date = new QLabel(s.date.displayString(), this);
        date->setFont(mono);
        // A fixed width keeps the season texts of all rows in one column.
        date->setFixedWidth(92);
        row->addWidget(date);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        // A Sunday without a season is shown and spoken as 주일.
        const QString season = s.season.isEmpty() ? QStringLiteral("주일") : s.season;
        auto* seasonLabel = new QMLabel(season, QMDesign::TextStyle::body, QMLabel::Tone::primary, this,
                                        current ? QFont::DemiBold : QFont::Normal);
        texts->addWidget(seasonLabel);
        // Collects what the row says in the order it is read: date, season, the marker on the
        // current row, then the colour's name.
        QStringList spoken{s.date.displayString(), season};
        if (current) {
            auto* marker = new QWidget(this);
            auto* markerRow = new QHBoxLayout(marker);
            markerRow->setContentsMargins(0, 0, 0, 0);
            markerRow->setSpacing(4);
            const QColor accent = QMDesign::accent(palette());
            markerRow->addWidget(QMDesign::symbolLabel(QStringLiteral("calendar.badge.clock"), 12, accent, marker));
            auto* text = new QLabel(QStringLiteral("다가오는 주일"), marker);
            text->setFont(QMDesign::systemFont(10, QFont::DemiBold));
            QPalette pal = text->palette();
            pal.setColor(QPalette::WindowText, accent);
            text->setPalette(pal);
            markerRow->addWidget(text);
            markerRow->addStretch(1);
            texts->addWidget(marker);
            spoken << QStringLiteral("다가오는 주일");
        }
        row->addLayout(texts, 1);
        auto* badge = new LiturgicalColorBadge(s.color, LiturgicalColorBadge::Place::list, this);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        spoken << badge->accessibleName();
        // Set once the badge exists, as its name is the last part. The row is then combined into a
        // single list item.
        setAccessibleName(spoken.join(QStringLiteral(", ")));
        VantorAccessibility::combine(this, QAccessible::ListItem);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Other rows paint nothing and show the list's own background.
        if (!m_current) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QColor accent = QMDesign::accent(palette());
        p.fillPath(shape, QMDesign::withAlpha(accent, 0.14));
        p.strokePath(shape, QPen(QMDesign::withAlpha(accent, 0.55), 1));
    }

private:
    bool m_current;
};

}  // namespace

QString ScrivelUpcomingSundayHeader::yearTitle(int year) {
    // For 2025 the title starts with "2025년 ". The denomination text is joined directly to 교회력,
    // with no space added between them.
    return QString::number(year) + QStringLiteral("년 ") + BuildInfo::calendarDenomination() + QStringLiteral("교회력");
}

ScrivelUpcomingSundayHeader::ScrivelUpcomingSundayHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scrivel.header.upcomingSunday"));
    // Tab brings the focus here, a click does not.
    setFocusPolicy(Qt::TabFocus);
    QMDesign::pressCalls(this, [this] { showYear(); });  // one button: its texts and colour
    setCursor(Qt::PointingHandCursor);
    // Equal minimum and maximum heights hold the header at 44 whatever its texts need; the width
    // may vary from 250 to 380.
    setMinimumSize(250, 44);
    setMaximumSize(380, 44);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("다가오는 주일"), this);
    label->setFont(QMDesign::systemFont(12, QFont::DemiBold));
    first->addWidget(label);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(QMDesign::systemFont(12));
    first->addWidget(m_title);
    first->addStretch(1);
    column->addLayout(first);
    m_secondRow = new QHBoxLayout;
    m_secondRow->setSpacing(8);
    m_detail = new DetailLabel(this);
    m_secondRow->addWidget(m_detail);
    m_secondRow->addStretch(1);
    column->addLayout(m_secondRow);
    column->addStretch(1);
}

void ScrivelUpcomingSundayHeader::setContent(const Content& content) {
    // Kept for showYear(), which reads the year, the summaries and the coming Sunday from it.
    m_content = content;
    m_title->setText(content.title);
    static_cast<DetailLabel*>(m_detail)->setFullText(content.detail);
    // Deleting the old badge also takes it out of the row, so index 1 below is again the place
    // between the detail and the stretch. On the first call, or after content without a colour,
    // the pointer is null and this does nothing.
    delete m_badge;
    m_badge = nullptr;
    if (content.color) {
        m_badge = new LiturgicalColorBadge(*content.color, LiturgicalColorBadge::Place::header, this);
        m_secondRow->insertWidget(1, m_badge, 0, Qt::AlignVCenter);
    }
    QString spoken = QStringLiteral("다가오는 주일 ") + content.title + QStringLiteral(", ") + content.detail;
    if (m_badge) spoken += QStringLiteral(", ") + m_badge->accessibleName();
    setAccessibleName(spoken);
    setAccessibleDescription(QStringLiteral("누르면 올해의 주일 목록을 엽니다."));
}

// A closed pop-up still exists, so the pointer alone would not tell whether it is open.
bool ScrivelUpcomingSundayHeader::isShowingYear() const { return m_popover && m_popover->isVisible(); }

void ScrivelUpcomingSundayHeader::showYear() {
    if (isShowingYear()) return;
    // Drops the hidden pop-up of the last opening, so the list is always built from the current
    // content.
    delete m_popover;
    m_popover = new QFrame(this, Qt::Popup);
    m_popover->setObjectName(QStringLiteral("scrivel.header.upcomingSunday.year"));
    // Closing only hides the pop-up; the next showYear() deletes it, or the header does so as its
    // parent.
    m_popover->setAttribute(Qt::WA_DeleteOnClose, false);
    m_popover->setFrameShape(QFrame::StyledPanel);
    const QString title = yearTitle(m_content.year);
    m_popover->setAccessibleName(title);
    auto* column = new QVBoxLayout(m_popover);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    auto* heading = new QMLabel(title, QMDesign::TextStyle::headline, QMLabel::Tone::primary, m_popover);
    heading->setContentsMargins(14, 12, 14, 12);
    column->addWidget(heading);
    column->addWidget(makeDivider(m_popover));
    auto* scroll = new QScrollArea(m_popover);
    scroll->setObjectName(QStringLiteral("scrivel.header.upcomingSunday.list"));
    scroll->setFixedSize(430, 420);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Focus in the list: the keys scroll it, Escape closes the pop-up.
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setAccessibleName(title);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(3);
    QWidget* currentRow = nullptr;
    for (const auto& summary : m_content.summaries) {
        // Without a coming Sunday no row is marked, and the list opens at its top.
        const bool current = m_content.upcomingSunday && *m_content.upcomingSunday == summary.date;
        auto* row = new SundayRow(summary, current, list);
        if (current) currentRow = row;
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll);

    // Sized before it is placed, because the clamp below needs its final width.
    m_popover->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height() + 4));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // On a screen from 0 to 1919, a pop-up 432 wide wanted at 1600 moves to 1487. The inner
        // max matters when the pop-up is wider than the screen: std::clamp requires an upper bound
        // no lower than the lower one.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_popover->width())));
    }
    m_popover->move(at);
    m_popover->show();
    scroll->setFocus(Qt::PopupFocusReason);
    // The scroll area is the timer's context object, so if the pop-up is deleted before the timer
    // fires, the callback is dropped along with its captured pointers.
    if (currentRow) {
        // Centred once the rows have their places.
        QTimer::singleShot(0, scroll, [scroll, currentRow] {
            scroll->widget()->layout()->activate();
            // In a viewport 420 high, a row centred at 900 scrolls to 690. One centred at 100
            // gives -110, which is raised to 0; the scroll bar itself limits the value at the far
            // end.
            const int middle = currentRow->geometry().center().y() - scroll->viewport()->height() / 2;
            scroll->verticalScrollBar()->setValue(std::max(0, middle));
        });
    }
}

void ScrivelUpcomingSundayHeader::mousePressEvent(QMouseEvent*) { showYear(); }

void ScrivelUpcomingSundayHeader::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        showYear();
        return;
    }
    // The base class ignores the other keys, so they travel on to the parent.
    QWidget::keyPressEvent(event);
}

// Draws only the focus ring; the texts and the badge are child widgets that paint themselves.
// QWidget's default focus handlers request a repaint, so the ring comes and goes with the focus.
void ScrivelUpcomingSundayHeader::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QMDesign::withAlpha(QMDesign::accent(palette()), 0.6), 1.5));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

}  // namespace qm
