/*
 * Builds a dialog with one name field and passes the field's text to a callback when the
 * confirming button is clicked.
 */
#include "app/ui/editing-tools/EditingToolFolderAlert.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

EditingToolFolderAlert::EditingToolFolderAlert(const QString& title, const QString& confirmTitle, const QString& text,
                                               std::function<void(const QString&)> confirmed, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("editingTools.folderAlert"));
    setWindowTitle(title);
    setAccessibleName(title);
    // The dialog deletes itself once closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(320);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto* heading = new QMLabel(title, QMDesign::TextStyle::headline, QMLabel::Tone::primary, this, QFont::DemiBold);
    heading->setTextFormat(Qt::PlainText);
    column->addWidget(heading);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("폴더 이름"));
    QMDesign::identify(m_field, QStringLiteral("editingTools.folderAlert.name"), QStringLiteral("폴더 이름"));
    m_field->setText(text);
    column->addWidget(m_field);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("취소"), this);
    // Buttons in a dialog are auto-default and would take Enter when focused. With this off, Enter
    // stays with the confirming button.
    m_cancel->setAutoDefault(false);
    m_confirm = new QPushButton(confirmTitle, this);
    m_confirm->setDefault(true);
    row->addWidget(m_cancel);
    row->addWidget(m_confirm);
    column->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The callback is moved into the connection and lives as long as the dialog. It must not be
    // empty, as calling an empty std::function throws. The text is read at the click, so later
    // edits count.
    connect(m_confirm, &QPushButton::clicked, this, [this, confirmed = std::move(confirmed)] {
        // The command runs while the alert is still open: closing forgets what it was open for.
        confirmed(m_field->text());
        accept();
    });
    QMDesign::fitSheet(this);
}

}  // namespace qm
