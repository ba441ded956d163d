/*
 * Shows the model's editing report in a fixed-size dialog with buttons to copy it or close it. The
 * text lives in the model: refresh() fills title and body at construction and whenever either
 * changes, and copying reads the model again instead of the text widget. The outcome of a copy is
 * reported through the model's status, and closing clears the model's flag for showing the report.
 */
#include "app/ui/editing-tools/EditingReportSheet.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "host-automation/ClipboardWriteSafety.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

EditingReportSheet::EditingReportSheet(AppModel& model, Pasteboard* pasteboard, QWidget* parent)
    : QDialog(parent), m_model(model), m_pasteboard(pasteboard) {
    setObjectName(QStringLiteral("editingTools.reportSheet"));
    setFixedSize(560, 430);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(symbolLabel(QStringLiteral("doc.text.magnifyingglass"), 22, palette().color(QPalette::WindowText), this));
    m_title = new QMLabel(QString(), TextStyle::title2, QMLabel::Tone::primary, this, QFont::Bold);
    m_title->setTextFormat(Qt::PlainText);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);

    // Read-only plain text: selectable and copyable, never taken as markup.
    m_body = new QPlainTextEdit(this);
    m_body->setReadOnly(true);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_body->setObjectName(QStringLiteral("editingTools.reportSheet.body"));
    m_body->setAccessibleName(QStringLiteral("편집 결과"));
    m_body->setFont(QMDesign::font(TextStyle::body));
    m_body->document()->setDocumentMargin(14);
    m_body->setStyleSheet(QStringLiteral("QPlainTextEdit{border:none;border-radius:8px;background:%1;}")
                              .arg(withAlpha(secondary(palette()), 0.08).name(QColor::HexArgb)));
    column->addWidget(m_body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_copy = new QPushButton(QStringLiteral("결과 복사"), this);
    identify(m_copy, QStringLiteral("editingTools.reportSheet.copy"), QStringLiteral("결과 복사"));
    // With auto-default off on both buttons, Enter does not press either of them while the focus
    // is in the text.
    m_copy->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("닫기"), this);
    identify(m_close, QStringLiteral("editingTools.reportSheet.close"), QStringLiteral("닫기"));
    m_close->setAutoDefault(false);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    column->addLayout(buttons);
    connect(m_copy, &QPushButton::clicked, this, &EditingReportSheet::copyReport);
    // Escape rejects the dialog, exactly as "닫기" does.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_model, &AppModel::editingReportTitleChanged, this, &EditingReportSheet::refresh);
    connect(&m_model, &AppModel::editingReportBodyChanged, this, &EditingReportSheet::refresh);
    refresh();
}

// Runs for a change of title or body alike. The title also serves as window title and accessible
// name, so the three are set together.
void EditingReportSheet::refresh() {
    m_title->setText(m_model.editingReportTitle());
    setWindowTitle(m_model.editingReportTitle());
    setAccessibleName(m_model.editingReportTitle());
    // setPlainText() discards the selection and scrolls back to the top even for equal text, so a
    // change of title alone must not reach it.
    if (m_body->toPlainText() != m_model.editingReportBody()) m_body->setPlainText(m_model.editingReportBody());
}

// Copies the whole report, whatever part of it is selected. The && stops at a null pasteboard,
// which is then reported as a failed copy just like a write that did not go through.
void EditingReportSheet::copyReport() {
    const bool copied =
        m_pasteboard && ClipboardWriteSafety::copyString(m_model.editingReportBody(), *m_pasteboard).isWritten();
    m_model.setStatus(copied ? QStringLiteral("편집 결과를 복사했습니다.")
                             : QStringLiteral("편집 결과를 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));
}

// Both accept() and reject() end here, and so do Escape and the window's close button by way of
// reject(), which makes this the one place to clear the flag. The base call comes first: by the
// time the model announces the change, the dialog is hidden and its result is set.
void EditingReportSheet::done(int result) {
    QDialog::done(result);
    m_model.setShowEditingReport(false);
}

}  // namespace qm
