/*
 * Shows a text report built by the model and lets the user copy it or save it to a file. The view
 * is refreshed when the card is shown, when the status or busy state changes, and during each copy
 * or export. Copy and export send the text they read from the model, not the contents of the view.
 * Their outcome goes to a single message line that stays hidden until the first result.
 */
#include "app/ui/settings/SessionDiagnosticsSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "foundation/Files.h"
#include "host-automation/ClipboardWriteSafety.h"
#include "platform/Dialogs.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

SessionDiagnosticsSettings::SessionDiagnosticsSettings(AppModel& model, Dialogs& dialogs, Pasteboard* pasteboard, QWidget* parent)
    : QWidget(parent), m_model(model), m_dialogs(dialogs), m_pasteboard(pasteboard) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    auto* note = new QMLabel(QStringLiteral("문서 본문, API 키, 파일 경로와 사용자가 입력한 원문은 포함하지 않습니다."),
                             QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    note->setWordWrap(true);
    column->addWidget(note);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("scrivel.settings.diagnostics.report"));
    m_report->setAccessibleName(QStringLiteral("세션 진단 내용"));
    // Selectable and scrollable; nothing typed sticks.
    m_report->setReadOnly(true);
    // Must come after setReadOnly, which sets these flags itself and could otherwise undo the
    // keyboard selection.
    m_report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const QFont mono = QMDesign::monospacedFont(QMDesign::TextStyle::caption);
    m_report->setFont(mono);
    m_report->setMinimumHeight(130);
    m_report->setMaximumHeight(190);
    m_report->setFrameShape(QFrame::NoFrame);
    m_report->document()->setDocumentMargin(8);
    QPalette p = m_report->palette();
    // The background is the window's text colour at 5.5% opacity, so the tint stands out faintly
    // on a light or a dark palette.
    p.setColor(QPalette::Base, QMDesign::withAlpha(palette().color(QPalette::WindowText), 0.055));
    m_report->setPalette(p);
    column->addWidget(m_report);
    m_message = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_message->setObjectName(QStringLiteral("scrivel.settings.diagnostics.message"));
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);
    connect(&model, &AppModel::statusChanged, this, &SessionDiagnosticsSettings::refresh);
    connect(&model, &AppModel::isBusyChanged, this, &SessionDiagnosticsSettings::refresh);
    refresh();
}

// The row belongs to the parent passed in, which may be outside the card. The card is the receiver
// of both clicks, so if it is destroyed first the connections end and the buttons do nothing.
QWidget* SessionDiagnosticsSettings::makeButtons(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const auto button = [this, row, layout](const char* symbol, const QString& text) {
        auto* b = new QPushButton(QMDesign::symbol(QString::fromLatin1(symbol), QMDesign::accent(palette())), text, row);
        b->setAccessibleName(text);
        b->setAutoDefault(false);
        b->setFont(QMDesign::font(QMDesign::TextStyle::callout));
        layout->addWidget(b);
        return b;
    };
    QPushButton* copy = button("doc.on.doc", QStringLiteral("진단 복사"));
    copy->setObjectName(QStringLiteral("scrivel.settings.diagnostics.copy"));
    QPushButton* save = button("square.and.arrow.up", QStringLiteral("진단 내보내기"));
    save->setObjectName(QStringLiteral("scrivel.settings.diagnostics.export"));
    layout->addStretch(1);
    connect(copy, &QPushButton::clicked, this, &SessionDiagnosticsSettings::copySessionDiagnostics);
    connect(save, &QPushButton::clicked, this, &SessionDiagnosticsSettings::exportSessionDiagnostics);
    return row;
}

void SessionDiagnosticsSettings::refresh() {
    const QString text = m_model.sessionDiagnostics();
    // Setting the text drops the selection and scroll position, so an unchanged report is left
    // alone. Status changes can then arrive while the user is selecting text.
    if (m_report->toPlainText() != text) m_report->setPlainText(text);
}

// Catches any change to the report that came with neither of the two connected signals.
void SessionDiagnosticsSettings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void SessionDiagnosticsSettings::setMessage(const QString& text) {
    m_message->setText(text);
    m_message->setAccessibleName(text);
    m_message->show();
}

void SessionDiagnosticsSettings::copySessionDiagnostics() {
    const QString text = m_model.sessionDiagnostics();
    refresh();
    // A null pasteboard is allowed: the test stops before the dereference and the failure message
    // is shown.
    const bool copied = m_pasteboard && ClipboardWriteSafety::copyString(text, *m_pasteboard).isWritten();
    setMessage(copied ? QStringLiteral("진단을 클립보드에 복사했습니다.") : QStringLiteral("진단을 클립보드에 복사하지 못했습니다."));
}

void SessionDiagnosticsSettings::exportSessionDiagnostics() {
    SavePanelOptions options;
    options.allowedSuffixes = {QStringLiteral("txt")};
    options.typeName = QStringLiteral("텍스트");
    options.proposedName = QStringLiteral("퀼미어 세션 진단.txt");
    options.message = QStringLiteral("문서 본문·API 키·파일 경로가 없는 세션 진단을 저장합니다.");
    const std::optional<QString> path = m_dialogs.chooseFileToSave(options);
    // A cancelled panel keeps the previous message.
    if (!path || path->isEmpty()) return;
    // Read after the panel has closed, so the file holds the state at the time of saving and not
    // at the time the panel opened.
    const QString text = m_model.sessionDiagnostics();
    refresh();
    // A failed write ends as a message here, because an exception must not leave a slot and pass
    // through Qt's signal delivery. The reason for the failure is not shown.
    try {
        files::WriteOptions options;
        options.mode = 0600;  // the user's own record, like every file the application writes
        files::writeAtomically(*path, text.toUtf8(), options);
        setMessage(QStringLiteral("진단 파일을 저장했습니다."));
    } catch (const std::exception&) {
        setMessage(QStringLiteral("진단 파일을 저장하지 못했습니다."));
    }
}

}  // namespace qm
