/*
 * Builds the whole dialog in its constructor: a title, then either a text field or a message, then
 * the two buttons. Cancelling only rejects the dialog, while confirming closes it and passes the
 * field's text to the caller's callback. The dialog deletes itself once closed, so a caller must
 * not use a plain pointer to it after that.
 */
#include "app/ui/templates/TemplateTextAlert.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

TemplateTextAlert::TemplateTextAlert(const Options& options, std::function<void(const QString&)> confirmed,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("templates.alert"));
    setWindowTitle(options.title);
    setAccessibleName(options.title);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(320);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto* title = new QMLabel(options.title, QMDesign::TextStyle::headline, QMLabel::Tone::primary, this, QFont::DemiBold);
    // Plain text keeps markup characters in a caller's title visible as typed instead of letting
    // the label interpret them.
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    // A field takes the place of the message: once a placeholder is given, even an empty one,
    // options.message is ignored.
    if (options.fieldPlaceholder) {
        m_field = new QLineEdit(this);
        m_field->setPlaceholderText(*options.fieldPlaceholder);
        m_field->setAccessibleName(*options.fieldPlaceholder);
        m_field->setText(options.fieldText);
        column->addWidget(m_field);
    } else if (!options.message.isEmpty()) {
        auto* message = new QMLabel(options.message, QMDesign::TextStyle::callout, QMLabel::Tone::secondary, this);
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        column->addWidget(message);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("취소"), this);
    m_cancel->setAutoDefault(false);
    m_confirm = new QPushButton(options.confirmTitle, this);
    if (options.destructive) {
        // Return must never delete: the cancel button is the default and has the focus.
        m_confirm->setAutoDefault(false);
        m_cancel->setDefault(true);
        m_cancel->setFocus();
        QPalette p = m_confirm->palette();
        p.setColor(QPalette::ButtonText, QColor(0xC6, 0x28, 0x28));
        m_confirm->setPalette(p);
    } else {
        m_confirm->setDefault(true);
    }
    row->addWidget(m_cancel);
    row->addWidget(m_confirm);
    column->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this, confirmed = std::move(confirmed)] {
        // The text is read before accept(), because closing schedules the dialog and its field for
        // deletion. The callback runs with the alert already closed, and gets an empty string when
        // there is no field.
        const QString typed = m_field ? m_field->text() : QString();
        accept();
        confirmed(typed);
    });
    QMDesign::fitSheet(this);
}

}  // namespace qm
