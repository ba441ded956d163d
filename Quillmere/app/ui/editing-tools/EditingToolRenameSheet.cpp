/*
 * Builds the rename dialog with both fields prefilled and passes the edited texts to the caller's
 * callback when the user saves. The dialog's height follows its content: each change to the
 * description runs fitDetail, which fixes that field's height, and the layout then resizes the
 * window around it. Cancelling never reaches the callback.
 */
#include "app/ui/editing-tools/EditingToolRenameSheet.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

EditingToolRenameSheet::EditingToolRenameSheet(const QString& name, const QString& detail,
                                               std::function<void(const QString&, const QString&)> saved, QWidget* parent)
    : QDialog(parent) {
    const QString title = QStringLiteral("도구 이름과 설명 변경");
    setObjectName(QStringLiteral("editingTools.renameSheet"));
    setWindowTitle(title);
    setAccessibleName(title);
    // Closing deletes the sheet, so whoever keeps a pointer to it needs one that notices, such as
    // a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);
    // Holds the window at the layout's size hint, so the sheet grows and shrinks with the
    // description field and cannot be resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(new QMLabel(title, TextStyle::title2, QMLabel::Tone::primary, this, QFont::Bold));
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("이름"));
    identify(m_name, QStringLiteral("editingTools.renameSheet.name"), QStringLiteral("이름"));
    m_name->setText(name);
    column->addWidget(m_name);
    m_detail = new QPlainTextEdit(this);
    m_detail->setPlaceholderText(QStringLiteral("설명"));
    m_detail->setTabChangesFocus(true);
    identify(m_detail, QStringLiteral("editingTools.renameSheet.detail"), QStringLiteral("설명"));
    m_detail->setPlainText(detail);
    m_detail->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(m_detail);
    // Connected after the initial text is set, so the constructor measures just once, in its last
    // statement.
    connect(m_detail, &QPlainTextEdit::textChanged, this, &EditingToolRenameSheet::fitDetail);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("취소"), this);
    identify(m_cancel, QStringLiteral("editingTools.renameSheet.cancel"), QStringLiteral("취소"));
    // An auto-default button becomes the default while it has focus; switching that off leaves
    // Return with the save button.
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("저장"), this);
    identify(m_save, QStringLiteral("editingTools.renameSheet.save"), QStringLiteral("저장"));
    m_save->setDefault(true);
    row->addWidget(m_cancel);
    row->addWidget(m_save);
    column->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The callback must not be empty. It runs before accept() because finished, emitted from
    // there, may make the owner drop the state the callback still needs.
    connect(m_save, &QPushButton::clicked, this, [this, saved = std::move(saved)] {
        saved(m_name->text(), m_detail->toPlainText());
        accept();
    });
    fitDetail();
}

// Two to four lines tall, as the text needs; beyond that it scrolls.
void EditingToolRenameSheet::fitDetail() {
    // Counts laid-out lines, so a wrapped paragraph counts once for each line it fills. A block
    // without layout lines counts as one.
    const int lineHeight = QFontMetrics(m_detail->font()).lineSpacing();
    int lines = 0;
    for (QTextBlock b = m_detail->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    // One line of text still gives a height of 2, three lines give 3, and seven give 4 with the
    // rest scrolling.
    const int shown = std::clamp(lines, 2, 4);
    const int frame = 2 * m_detail->frameWidth() + int(2 * m_detail->document()->documentMargin());
    m_detail->setFixedHeight(shown * lineHeight + frame);
}

}  // namespace qm
