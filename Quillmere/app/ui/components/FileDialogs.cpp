/*
 * Each call builds its dialog on the stack over the active window, blocks in exec() and turns the
 * outcome into a plain value. A panel that is not confirmed gives nullopt, and an alert that is
 * cancelled or closed gives false or cancel. The two panels share the start folder and the filter
 * list made by the helpers at the top.
 */
#include "app/ui/components/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace qm {

namespace {

// Suffixes come without their dot: "Text" with txt and md gives "Text (*.txt *.md)". Without
// suffixes the filter for all files is added whatever allowsOthers says, so the list is never
// empty.
QStringList nameFilters(const QString& typeName, const QStringList& suffixes, bool allowsOthers) {
    QStringList filters;
    if (!suffixes.isEmpty()) {
        QStringList patterns;
        for (const QString& s : suffixes) patterns << QStringLiteral("*.") + s;
        // Both values go into one arg() call, so a "%2" inside the type name is not taken for a
        // placeholder.
        filters << QStringLiteral("%1 (%2)").arg(typeName, patterns.join(u' '));
    }
    if (allowsOthers || filters.isEmpty()) filters << QStringLiteral("모든 파일 (*)");
    return filters;
}

// The user's documents folder (XDG_DOCUMENTS_DIR), or the home folder when it is missing,
// never the working directory the program happened to start in.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace

std::optional<QString> FileDialogs::chooseFileToOpen(const OpenPanelOptions& options) {
    QFileDialog dialog(QApplication::activeWindow(), options.message);
    dialog.setObjectName(QStringLiteral("openPanel"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(documentsFolder());
    dialog.setNameFilters(nameFilters(options.typeName, options.allowedSuffixes, options.allowsOtherFileTypes));
    // An empty prompt keeps Qt's own label on the accept button.
    if (!options.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, options.prompt);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> FileDialogs::chooseFileToSave(const SavePanelOptions& options) {
    QFileDialog dialog(QApplication::activeWindow(), options.message);
    dialog.setObjectName(QStringLiteral("savePanel"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(documentsFolder());
    dialog.setNameFilters(nameFilters(options.typeName, options.allowedSuffixes, false));
    // Completes a name typed without a suffix: with txt first in the list, "notes" comes back as
    // "notes.txt".
    if (!options.allowedSuffixes.isEmpty()) dialog.setDefaultSuffix(options.allowedSuffixes.front());
    if (!options.proposedName.isEmpty()) dialog.selectFile(options.proposedName);
    if (!options.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, options.prompt);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

bool FileDialogs::runAlert(const AlertOptions& options) {
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("alert"));
    box.setIcon(QMessageBox::Warning);
    box.setText(options.message);
    // Keeps a message that contains something like "<b>" from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(options.informativeText);
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
    if (options.destructive) {
        // "취소" first: the destructive role would be laid out before it, so the confirm
        // button takes the accept role and Return stays on "취소".
        cancel = box.addButton(options.cancelButton, QMessageBox::RejectRole);
        confirm = box.addButton(options.defaultButton, QMessageBox::AcceptRole);
        box.setDefaultButton(cancel);
    } else {
        confirm = box.addButton(options.defaultButton, QMessageBox::AcceptRole);
        cancel = box.addButton(options.cancelButton, QMessageBox::RejectRole);
        box.setDefaultButton(confirm);
    }
    // Escape and closing the window count as a click on this button, so both end in false below.
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == confirm;
}

AlertChoice FileDialogs::runChoiceAlert(const ChoiceAlertOptions& options) {
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("choiceAlert"));
    box.setIcon(QMessageBox::Question);
    box.setText(options.alert.message);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(options.alert.informativeText);
    QPushButton* confirm = box.addButton(options.alert.defaultButton, QMessageBox::AcceptRole);
    // The action role sets this button apart from accepting and rejecting; it still closes the
    // box, and the answer is found by comparing clickedButton().
    QPushButton* other = box.addButton(options.otherButton, QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(options.alert.cancelButton, QMessageBox::RejectRole);
    box.setDefaultButton(confirm);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == confirm) return AlertChoice::defaultButton;
    if (box.clickedButton() == other) return AlertChoice::otherButton;
    // Reached by the cancel button, and by Escape or closing the window, which stand for it.
    return AlertChoice::cancel;
}

}  // namespace qm
