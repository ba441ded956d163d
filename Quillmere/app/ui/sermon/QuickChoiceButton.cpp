/*
 * Draws the chip itself and reports it to screen readers. The Style given at construction picks
 * the font, the size policy and one of two text layouts: leading text over up to two lines, or
 * centred text with an optional subtitle. setSelected() is where the selection changes; it stores
 * the spoken value as a property, which the accessible interface reads back, and asks for a
 * repaint. Clicking does not select: the owner handles clicked and calls setSelected().
 */
#include "app/ui/sermon/QuickChoiceButton.h"

#include "app/ui/components/QMDesign.h"
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace qm {

using namespace QMDesign;

namespace {

// Screen readers read the selection state as the button's value, and press it like any
// push button.
class QuickChoiceAccessible : public QAccessibleWidget {
public:
    explicit QuickChoiceAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override {
        // setSelected() keeps this property current; it is empty for styles that speak no value.
        if (t == QAccessible::Value) return widget()->property("accessibleValue").toString();
        if (t == QAccessible::Name && !widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        if (t == QAccessible::Help) return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
    // Taken from the chip's own selection flag, since the class does not use the checked state of
    // QAbstractButton. The cast relies on the factory having matched the class.
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.checkable = true;
        st.checked = static_cast<QuickChoiceButton*>(widget())->isSelected();
        return st;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        // click() emits clicked as a mouse press would, so a screen reader runs the same handlers,
        // and a disabled button ignores it.
        if (name == pressAction()) static_cast<QuickChoiceButton*>(widget())->click();
        else QAccessibleWidget::doAction(name);
    }
};

// Qt offers the class name from the meta-object, namespace included, so renaming the class or its
// namespace means changing this text. Returning null lets Qt go on to other factories.
QAccessibleInterface* quickChoiceAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("qm::QuickChoiceButton") && object && object->isWidgetType())
        return new QuickChoiceAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

QuickChoiceButton::QuickChoiceButton(const QString& label, const std::optional<QString>& subtitle,
                                     std::optional<int> fixedWidth, Style style, QWidget* parent)
    : QAbstractButton(parent), m_label(label), m_subtitle(subtitle), m_fixedWidth(fixedWidth), m_style(style) {
    // The static runs the installation once, with the first chip; the comma expression just gives
    // it a value to hold. It stands before the accessible name is set, so the factory is in place
    // by the time Qt is told about the chip.
    static const bool factoryInstalled = (QAccessible::installFactory(quickChoiceAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(QMDesign::font(style.twoLines || style.leadingText ? (style.twoLines ? TextStyle::caption : TextStyle::callout)
                                                               : TextStyle::callout,
                           QFont::Medium));
    setAccessibleName(subtitle ? label + QStringLiteral(", ") + *subtitle : label);
    if (fixedWidth) setFixedWidth(*fixedWidth);
    // Leading text, and two-line text without a fixed width, stretch to the width offered; other
    // chips keep their hinted width.
    setSizePolicy(style.leadingText || (style.twoLines && !fixedWidth) ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    if (style.leadingText) {
        // A fixed vertical policy would hold the chip at its hinted height. Preferred with
        // height-for-width lets a layout ask for the height that one or two lines need.
        QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
        p.setHeightForWidth(true);
        setSizePolicy(p);
    }
    // The flag is already false, so this publishes the starting value without a repaint or a
    // change event.
    setSelected(false);
}

// The value is written on each call, but the repaint and the event follow only a real change. The
// pickers mark whole grids on each refresh, and without that test each chip would report a change.
void QuickChoiceButton::setSelected(bool selected) {
    const bool changed = selected != m_selected;
    m_selected = selected;
    // Screen readers read the state as the control's value.
    QString value;
    if (m_style.carriesValue && (selected || m_style.valueWhenUnselected))
        value = selected ? QStringLiteral("선택됨") : QStringLiteral("선택 안 됨");
    setProperty("accessibleValue", value);
    setAccessibleDescription(value);
    if (changed) {
        update();
        // Sent after the property is stored, so a reader that asks back in response gets the new
        // value.
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

QSize QuickChoiceButton::sizeHint() const {
    const QFontMetrics fm(font());
    const int pad = m_style.twoLines ? 8 : 12;
    // Fractional advance, rounded up: an integer advance can fall short and elide "10장".
    int w = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_label))) + 1 + 2 * pad;
    int h = fm.height() + 8;
    if (m_subtitle) h += QFontMetrics(systemFont(9)).height() + 1;
    w = std::max(w, 42);
    // A fixed width also overrides the floor of 42 above.
    if (m_fixedWidth) w = *m_fixedWidth;
    h = std::max(h, m_style.twoLines ? 36 : m_style.minHeight);
    return {w, h};
}

// Measures the wrapped label with 8 taken off each side, counts at most two lines, adds 10 and
// applies the minimum. With a line spacing of 17 and a minimum of 34, one line gives 27 and so 34,
// while three lines count as 34 and give 44.
int QuickChoiceButton::heightForWidth(int w) const {
    const QFontMetrics fm(font());
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, w - 16), 1000), Qt::TextWordWrap, m_label);
    return std::max(m_style.minHeight, std::min(r.height(), 2 * fm.lineSpacing()) + 10);
}

void QuickChoiceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor acc = accent(palette());
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QColor fillColour = m_selected ? withAlpha(acc, m_style.selectedFill) : withAlpha(secondary(palette()), m_style.fill);
    if (isDown()) fillColour = fillColour.darker(115);
    p.fillPath(path, fillColour);
    if (hasFocus()) p.strokePath(path, QPen(withAlpha(acc, 0.6), 1.5));
    // White reads only on a strong fill; a light tint keeps the text colour.
    const bool onStrongFill = m_selected && m_style.selectedFill >= 0.5;
    const QColor fg = onStrongFill ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    // heightForWidth() assumes 8 a side, so leading text has to be painted with the same padding
    // to wrap as it was measured.
    const int pad = m_style.padding >= 0 ? m_style.padding : m_style.twoLines || m_style.leadingText ? 8
                                                                                                     : 12;
    QRect area = rect().adjusted(pad, 2, -pad, -2);
    p.setFont(font());
    p.setPen(fg);
    const QFontMetrics fm(font());
    if (m_style.leadingText) {
        // Up to two lines, the second cut with an ellipsis.
        QString text = m_label;
        const QRect two = fm.boundingRect(area, Qt::TextWordWrap, text);
        if (two.height() > 2 * fm.lineSpacing()) {
            // The text layout finds where the first line breaks. If it takes 10 of 30 characters,
            // those 10 stay whole, and the other 20 are put after a line break and elided to one
            // line's width.
            QTextLayout layout(text, font());
            layout.beginLayout();
            QTextLine l1 = layout.createLine();
            l1.setLineWidth(area.width());
            layout.endLayout();
            const QString first = text.left(l1.textLength());
            const QString rest = fm.elidedText(text.mid(l1.textLength()), Qt::ElideRight, area.width());
            text = first + QLatin1Char('\n') + rest;
        }
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        return;
    }
    const QFont subFont = systemFont(9);
    const int subH = m_subtitle ? QFontMetrics(subFont).height() + 1 : 0;
    // An explicit count wins; otherwise just a two-line style without a subtitle gets two, as a
    // subtitle takes the room of the second line.
    const int maxLines = m_style.maxLines > 0 ? m_style.maxLines : (m_style.twoLines && !m_subtitle) ? 2
                                                                                                     : 1;
    QFont f = font();
    // Shrink before cutting.
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(m_label);
    if (maxLines == 1 && advance > area.width()) {
        // With 80 available, a label 90 wide is scaled by about 0.89 and fits. One 160 wide would
        // need 0.5, stops at the minimum scale, and is cut by the elision below.
        const double ratio = std::max(m_style.minimumScale, double(area.width()) / advance);
        f.setPointSizeF(f.pointSizeF() * ratio);
        p.setFont(f);
    }
    // Measured again in the possibly smaller font; the earlier metrics would cut the text too
    // soon.
    const QFontMetrics fm2(f);
    QRect textRect = area;
    textRect.setHeight(area.height() - subH);
    QString text = maxLines == 1 ? fm2.elidedText(m_label, Qt::ElideRight, area.width()) : m_label;
    p.drawText(textRect, Qt::AlignCenter | (maxLines == 2 ? Qt::TextWordWrap : 0), text);
    if (m_subtitle) {
        p.setFont(subFont);
        p.setPen(onStrongFill ? withAlpha(Qt::white, 0.85) : secondary(palette()));
        // Starts slightly above the end of the label's rectangle, which keeps the subtitle close
        // under the label.
        QRect sub(area.left(), textRect.bottom() - 2, area.width(), subH);
        p.drawText(sub, Qt::AlignHCenter | Qt::AlignTop,
                   QFontMetrics(subFont).elidedText(*m_subtitle, Qt::ElideRight, area.width()));
    }
}

}  // namespace qm
