/*
 * Draws each row of the navigation model as a label and a sideways scrolling strip of heading
 * buttons. A click goes to the model's press(), whose result is handed to the navigate callback,
 * while a rebuild of all rows is queued for after the click. Buttons are not updated in place:
 * their highlight is fixed when they are made, so a new choice shows only through rebuild(). The
 * object names built in makeRow() are what button() searches for.
 */
#include "app/ui/doctrine/ScrivelDoctrineNavigationView.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMPressableToggle.h"
#include "foundation/KoreanParticle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>

namespace qm {
namespace {

using RowKind = ScrivelDoctrineNavigationModel::RowKind;

// The number of the row kind, used in object names; makeRow() and button() both go through it, so
// their names agree.
QString rowKey(RowKind kind) { return QString::number(int(kind)); }

// One heading: its title on one line, cut at 230 points with the whole title as tooltip.
class HeadingButton : public QPushButton {
public:
    HeadingButton(const ScrivelDoctrineHeading& heading, bool highlighted, QWidget* parent) : QPushButton(parent) {
        QMDesign::pressActsAsClick(this);  // a toggle from an assistive tool goes to the heading too
        setFont(QMDesign::font(QMDesign::TextStyle::subheadline));
        // Measured with the font set just above; eliding before setFont() would cut the title by
        // the wrong widths.
        const QString elided =
            fontMetrics().elidedText(heading.title, Qt::ElideRight, ScrivelDoctrineNavigationView::maximumTitleWidth);
        setText(elided);
        setToolTip(heading.title);
        // Built from the whole title, so a screen reader does not read the cut one.
        setAccessibleName(korean::withParticle(heading.title, korean::Particle::direction) + QStringLiteral(" 이동"));
        setFocusPolicy(Qt::TabFocus);
        // A click flips the check mark by itself, but the rebuild after it replaces the button
        // with one whose state comes from the model.
        setCheckable(true);
        setChecked(highlighted);
        setAutoDefault(false);
        const QColor tint = highlighted ? QMDesign::accent(palette()) : QMDesign::secondary(palette());
        setStyleSheet(QStringLiteral("QPushButton { padding: 2px 8px; border-radius: 5px; border: 1px solid %1;"
                                     " background: %2; color: %3; }")
                          .arg(QMDesign::withAlpha(tint, 0.45).name(QColor::HexArgb),
                               QMDesign::withAlpha(tint, highlighted ? 0.22 : 0.10).name(QColor::HexArgb),
                               highlighted ? QMDesign::accent(palette()).name() : palette().color(QPalette::ButtonText).name()));
    }
};

// A strip of buttons without scroll bars; the wheel scrolls it sideways, and keyboard focus
// brings a button into view.
class HorizontalStrip : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // Uses whichever axis moved more and scrolls by half of it: one wheel notch down is -120, so
    // the strip moves 60 to the right. The scroll bar limits the value at both ends, and accepting
    // the event keeps an outer view from scrolling as well.
    void wheelEvent(QWheelEvent* e) override {
        const QPoint d = e->angleDelta();
        const int delta = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta / 2);
        e->accept();
    }
};

}  // namespace

ScrivelDoctrineNavigationView::ScrivelDoctrineNavigationView(ScrivelDoctrineNavigationModel model, Navigate navigate,
                                                             QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_navigate(std::move(navigate)) {
    setObjectName(QStringLiteral("scrivel.doctrine.navigation"));
    setAccessibleName(QStringLiteral(u"교리와 장정 목차"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(6);
    // Without headings the vertical padding goes to zero, so it leaves no empty band above the
    // text.
    const int vertical = m_model.hasHeadings() ? 8 : 0;
    m_layout->setContentsMargins(18, vertical, 18, vertical);
    rebuild();
}

QWidget* ScrivelDoctrineNavigationView::makeRow(const ScrivelDoctrineNavigationModel::Row& row) {
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("scrivel.doctrine.navigation.row.") + rowKey(row.kind));
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* label = new QMLabel(row.label, QMDesign::TextStyle::caption, QMLabel::Tone::secondary, line);
    // One width for all labels makes the strips of the rows start at the same x.
    label->setFixedWidth(26);
    h->addWidget(label);

    auto* scroll = new HorizontalStrip(line);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(30);
    // The strip keeps its own width instead of being fitted to the view; only then can it be wider
    // than the view and scroll.
    scroll->setWidgetResizable(false);
    scroll->setAccessibleName(row.label);
    auto* strip = new QWidget(scroll);
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(0, 3, 0, 3);
    buttons->setSpacing(6);
    for (const auto& heading : row.headings) {
        auto* b = new HeadingButton(heading, row.highlighted == heading.id(), strip);
        b->setObjectName(QStringLiteral("scrivel.doctrine.navigation.%1.%2").arg(rowKey(row.kind)).arg(heading.id()));
        const RowKind kind = row.kind;
        // The heading and kind are captured by value, because the row passed to makeRow() need not
        // exist any more when the click comes.
        connect(b, &QPushButton::clicked, this, [this, kind, heading] {
            // The model takes the choice first, so the queued rebuild already reads the new rows.
            // The callback gets the heading that press() returns, not the captured one.
            const ScrivelDoctrineHeading pressed = m_model.press(kind, heading);
            // The rows change with the choice; rebuild after this click has been handled.
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
            if (m_navigate) m_navigate(pressed);
        });
        buttons->addWidget(b);
    }
    // Has to follow the loop, since the size comes from the buttons already in the layout.
    strip->adjustSize();
    scroll->setWidget(strip);
    h->addWidget(scroll, 1);
    return line;
}

// takeAt() hands over the layout item, which is deleted here; deleting an item does not delete its
// widget, so the row gets its own deleteLater().
void ScrivelDoctrineNavigationView::rebuild() {
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (const auto& row : m_model.rows()) m_layout->addWidget(makeRow(row));
}

// Kind number 1 and heading id 12 give a name ending in "navigation.1.12". The search goes through
// all levels below this view, as the buttons sit deep inside the scroll areas, and gives null when
// no name matches.
QAbstractButton* ScrivelDoctrineNavigationView::button(RowKind row, qsizetype headingID) const {
    return findChild<QAbstractButton*>(QStringLiteral("scrivel.doctrine.navigation.%1.%2").arg(rowKey(row)).arg(headingID));
}

}  // namespace qm
