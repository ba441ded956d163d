/*
 * Stacks the title over the subtitle and keeps the subtitle's colour in step with the palette:
 * applyColours runs at the end of the constructor, once both labels exist, and again whenever the
 * heading's palette changes.
 */
#include "app/ui/components/QMSectionHeading.h"

#include "app/ui/components/QMDesign.h"
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qm {

QMSectionHeading::QMSectionHeading(const QString& title, const QString& subtitle, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(QMDesign::systemFont(23, QFont::Bold));
    m_title->setAccessibleName(title);
    m_title->setAccessibleDescription(QStringLiteral("제목"));
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(QMDesign::font(QMDesign::TextStyle::callout));
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    applyColours();
}

void QMSectionHeading::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) applyColours();
    QWidget::changeEvent(event);
}

void QMSectionHeading::applyColours() {
    // The colour is derived from the heading's palette but written to the subtitle's. The
    // heading's own text colour stays as it was, and the change does not come back to changeEvent
    // here.
    QPalette pal = m_subtitle->palette();
    pal.setColor(QPalette::WindowText, QMDesign::secondary(palette()));
    m_subtitle->setPalette(pal);
}

}  // namespace qm
