#include "app/ui/components/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace qm {

namespace {

QStringList nameFilters(const QStringList& suffixes, bool allowsOthers) {
    QStringList filters;
    if (!suffixes.isEmpty()) {
        QStringList patterns;
        for (const QString& s : suffixes) patterns << QStringLiteral("*.") + s;
        filters << QStringLiteral("JSON (%1)").arg(patterns.join(u' '));
    }
    if (allowsOthers || filters.isEmpty()) filters << QStringLiteral("모든 파일 (*)");
    return filters;
}

}  // namespace

std::optional<QString> FileDialogs::chooseFileToOpen(const OpenPanelOptions& options) {
    QFileDialog dialog(QApplication::activeWindow(), options.message);
    dialog.setObjectName(QStringLiteral("openPanel"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters(options.allowedSuffixes, options.allowsOtherFileTypes));
    if (!options.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, options.prompt);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> FileDialogs::chooseFileToSave(const SavePanelOptions& options) {
    QFileDialog dialog(QApplication::activeWindow(), options.message);
    dialog.setObjectName(QStringLiteral("savePanel"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(nameFilters(options.allowedSuffixes, false));
    if (!options.allowedSuffixes.isEmpty()) dialog.setDefaultSuffix(options.allowedSuffixes.front());
    if (!options.proposedName.isEmpty()) dialog.selectFile(options.proposedName);
    if (!options.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, options.prompt);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace qm
