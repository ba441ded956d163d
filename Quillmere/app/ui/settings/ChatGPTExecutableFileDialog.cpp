/*
 * Lets the user pick one existing file in a modal window that shows a message above the file list.
 * A Qt file dialog is embedded as an ordinary child widget, and its accept and reject signals are
 * passed to the outer window. The chooser builds that window, runs it and then reads the selection
 * back from the panel.
 */
#include "app/ui/settings/ChatGPTExecutableFileDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace qm {

// The caller owns the returned window even when a parent is given, so it must be released before
// that parent is destroyed; otherwise both would delete it.
std::unique_ptr<QDialog> ChatGPTExecutableFileDialog::make(const QString& title, const QString& message,
                                                           QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(QStringLiteral("chatGPTExecutablePanel"));
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);
    dialog->setModal(true);

    auto* text = new QLabel(dialog.get());
    text->setObjectName(QStringLiteral("chatGPTExecutablePanel.message"));
    // Plain text keeps characters such as < in the message from being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setText(message);
    text->setAccessibleName(message);

    // Qt's own panel, embedded, so the message can stand above the files.
    auto* files = new QFileDialog(dialog.get());
    files->setObjectName(QStringLiteral("chatGPTExecutablePanel.files"));
    // A native panel is a separate system window and can't sit in a layout. Qt's own panel can,
    // once the Qt::Widget flag removes its dialog window type.
    files->setOption(QFileDialog::DontUseNativeDialog, true);
    files->setWindowFlags(Qt::Widget);
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setFileMode(QFileDialog::ExistingFile);
    files->setNameFilter(QStringLiteral("모든 파일 (*)"));
    files->setDirectory(QDir::homePath());
    files->setLabelText(QFileDialog::Accept, QStringLiteral("선택"));
    files->setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
    files->setLabelText(QFileDialog::FileName, QStringLiteral("파일 이름:"));
    files->setLabelText(QFileDialog::LookIn, QStringLiteral("위치:"));
    files->setLabelText(QFileDialog::FileType, QStringLiteral("파일 형식:"));
    files->setAccessibleName(QStringLiteral("실행 파일 목록"));
    // The embedded panel's buttons finish only the panel itself. Passing the result on is what
    // closes the outer window and ends its exec call.
    QObject::connect(files, &QFileDialog::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(files, &QFileDialog::rejected, dialog.get(), &QDialog::reject);

    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(text);
    layout->addWidget(files, 1);
    dialog->resize(720, 480);
    return dialog;
}

// Finds the panel by the object name set in make, so the two strings must stay equal. A dialog
// without such a child gives null.
QFileDialog* ChatGPTExecutableFileDialog::panel(QDialog& dialog) {
    return dialog.findChild<QFileDialog*>(QStringLiteral("chatGPTExecutablePanel.files"));
}

// Blocks until the window closes. Cancelling and an empty selection both give nullopt. The dialog
// stays alive until the return, so the panel can still be asked for its files after exec.
std::optional<QString> ChatGPTExecutableFileDialog::chooseExecutable(const QString& title, const QString& message) {
    const std::unique_ptr<QDialog> dialog = make(title, message, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = panel(*dialog)->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

}  // namespace qm
