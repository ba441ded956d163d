/*
 * Turns a tone into the label's text colour. The constructor, setTone and a palette change all end
 * in applyTone, which reads the parent's palette (the application's without a parent) and writes
 * the result into the label's own.
 */
#include "app/ui/components/QMLabel.h"

#include <QApplication>
#include <QEvent>

namespace qm {

QMLabel::QMLabel(const QString& text, QMDesign::TextStyle style, Tone tone, QWidget* parent, int weight)
    : QLabel(parent), m_tone(tone) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(QMDesign::font(style, weight));
    applyTone();
}

void QMLabel::setTone(Tone tone) {
    m_tone = tone;
    applyTone();
}

void QMLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && !m_applying) applyTone();
    QLabel::changeEvent(event);
}

void QMLabel::applyTone() {
    // The base colours come from the inherited palette; only the text role is ours.
    const QPalette base = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    QPalette pal = palette();
    QColor c = base.color(QPalette::WindowText);
    if (m_tone == Tone::secondary) c = QMDesign::secondary(base);
    if (m_tone == Tone::accent) c = QMDesign::accent(base);
    if (m_tone == Tone::positive) c = positiveColor();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    // setPalette delivers PaletteChange to this label before it returns; the flag keeps
    // changeEvent from starting applyTone again inside itself.
    m_applying = true;
    setPalette(pal);
    m_applying = false;
}

}  // namespace qm
