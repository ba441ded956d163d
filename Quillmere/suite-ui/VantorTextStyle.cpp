/*
 * Derives the kit's fonts from the application font and keeps a label's full text apart from the
 * text on screen. A one-line label measures its full text for the size hints and recuts the shown
 * text when its width, font or text changes. The tone is worked out from the parent's palette and
 * reapplied on palette or parent changes, with a flag that stops the label from reacting to its
 * own palette update.
 */
#include "suite-ui/VantorTextStyle.h"

#include "suite-ui/VantorStyleTokens.h"
#include "platform/FontCatalog.h"
#include <QApplication>
#include <QEvent>

namespace VantorText {

QFont systemFont(double points, int weight) {
    QFont f = QApplication::font();
    qm::FontCatalog::setPointSize(f, points);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont font(VantorTextStyle style, int weight) {
    switch (style) {
    case VantorTextStyle::title3: return systemFont(15, weight);
    // Normal is also the default argument, so a headline asked for at normal weight comes out
    // demi-bold. Other weights, such as bold, pass through.
    case VantorTextStyle::headline: return systemFont(13, weight == QFont::Normal ? QFont::DemiBold : weight);
    case VantorTextStyle::body: return systemFont(13, weight);
    case VantorTextStyle::callout: return systemFont(12, weight);
    // Hangul at 10 points is hard to read; captions stay one step larger.
    case VantorTextStyle::caption: return systemFont(11, weight);
    }
    return systemFont(13, weight);
}

}  // namespace VantorText

VantorLabel::VantorLabel(const QString& text, const QFont& font, Tone tone, Lines lines, QWidget* parent)
    : QLabel(parent), m_text(text), m_tone(tone), m_lines(lines) {
    setTextFormat(Qt::PlainText);
    setFont(font);
    setWordWrap(lines == Lines::wrap);
    if (lines == Lines::one) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
    QLabel::setText(text);
    applyTone();
}

void VantorLabel::setFullText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    QLabel::setText(text);
    updateElision();
    updateGeometry();
}

QSize VantorLabel::sizeHint() const {
    if (m_lines == Lines::wrap) return QLabel::sizeHint();
    const QFontMetrics fm(font());
    // Measured from the full text. Using the cut text would shrink the hint to it, and the label
    // could not grow back.
    return QSize(fm.horizontalAdvance(m_text) + 2, fm.height());
}

QSize VantorLabel::minimumSizeHint() const {
    if (m_lines == Lines::wrap) return QLabel::minimumSizeHint();
    const QFontMetrics fm(font());
    // Room for three ellipses, or for the whole text if that is narrower.
    return QSize(std::min(fm.horizontalAdvance(QStringLiteral("…")) * 3, sizeHint().width()), fm.height());
}

void VantorLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateElision();
}

void VantorLabel::updateElision() {
    if (m_lines != Lines::one) return;
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, std::max(0, contentsRect().width()));
    if (shown != text()) QLabel::setText(shown);
    setToolTip(shown == m_text ? QString() : m_text);
}

void VantorLabel::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) && !m_applying) applyTone();
    if (event->type() == QEvent::FontChange) updateElision();
    QLabel::changeEvent(event);
}

void VantorLabel::applyTone() {
    // The base colours come from the inherited palette; only the text role is ours.
    const QPalette base = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    QPalette pal = palette();
    // base is the parent's palette because this label's own text colour was overwritten by an
    // earlier call and would hide a new theme.
    const QColor c = m_tone == Tone::secondary ? VantorStyleTokens::secondary(base) : base.color(QPalette::WindowText);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    m_applying = true;
    setPalette(pal);
    m_applying = false;
}
