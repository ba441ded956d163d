/*
 * Builds the row and sends every change of the text through the line edit's own textChanged, which
 * shows or hides the clear button and then emits this class's signal. Typing, setText and the
 * clear button therefore reach listeners in the same way, and setting the text it already has
 * emits nothing.
 */
#include "app/ui/components/QMSearchField.h"

#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace qm {

QMSearchField::QMSearchField(const QString& title, QWidget* parent) : QMCard(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 9, 11, 9);
    row->setSpacing(8);
    row->addWidget(QMDesign::symbolLabel(QStringLiteral("magnifyingglass"), 14, QMDesign::secondary(palette()), this));
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setPlaceholderText(title);
    m_field->setAccessibleName(title);
    m_field->setFont(QMDesign::font(QMDesign::TextStyle::body));
    QPalette pal = m_field->palette();
    // The line edit's background is drawn in Base; transparent lets the card show through.
    pal.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(pal);
    row->addWidget(m_field, 1);
    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setIcon(QMDesign::symbol(QStringLiteral("xmark.circle.fill"), QMDesign::secondary(palette())));
    m_clear->setAccessibleName(QStringLiteral("검색어 지우기"));
    m_clear->setToolTip(QStringLiteral("검색어 지우기"));
    m_clear->setCursor(Qt::ArrowCursor);
    // The field starts empty and no textChanged comes until something changes, so the first state
    // is set by hand.
    m_clear->setVisible(false);
    row->addWidget(m_clear);
    connect(m_clear, &QToolButton::clicked, this, [this] { setText(QString()); });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_clear->setVisible(!t.isEmpty());
        emit textChanged(t);
    });
}

QString QMSearchField::text() const { return m_field->text(); }
void QMSearchField::setText(const QString& text) { m_field->setText(text); }

}  // namespace qm
