#pragma once
// The template library's actions, one object held by the model: folder and template editing
// (every change is saved at once), the host selection saved as a template, pasted back or
// copied, and the library's import, export, reload and restore. They work on the model's
// published library state on the main thread; every outcome is the model's status line.
#include "editing-engine/ReorderDirection.h"
#include "foundation/Async.h"
#include "templates/TemplateFolder.h"
#include <QString>
#include <QUuid>
#include <optional>

namespace qm {

class AppModel;

class TemplateLibraryActions {
public:
    explicit TemplateLibraryActions(AppModel& model) : m_model(model) {}

    // --- folder and template editing ---
    void createFolder(const QString& name);
    void renameFolder(const QUuid& folderID, const QString& name);
    void deleteFolder(const QUuid& folderID);
    bool moveFolder(const QUuid& folderID, ReorderDirection direction);
    void reorderFolder(const QUuid& draggedID, const QUuid& targetID);
    void renameTemplate(const QUuid& templateID, const QString& name);
    void deleteTemplate(const QUuid& templateID);
    void duplicateTemplate(const QUuid& templateID, const QUuid& folderID);
    void moveTemplate(const QUuid& templateID, const QUuid& sourceFolderID, const QUuid& destinationFolderID);
    void reorderTemplate(const QUuid& draggedID, const QUuid& targetID, const QUuid& folderID);
    bool moveTemplate(const QUuid& templateID, const QUuid& folderID, ReorderDirection direction);
    // Saves folders; on refusal or failure puts lastPersistedFolders back. True when saved.
    bool persistTemplates(const QString& successMessage);
    QString uniqueFolderName(const QString& base) const;
    QString uniqueTemplateName(const QString& base, size_t folderIndex, const std::optional<QUuid>& excluding) const;

    // --- the host selection saved as a template, pasted back or copied ---
    // A request while busy is dropped without a word.
    Task<void> saveTemplate(QString name, QUuid folderID);
    Task<void> pasteTemplateContent(SavedTemplate savedTemplate);
    void copyTemplateContent(const SavedTemplate& savedTemplate);

    // --- import, export, reload and restore ---
    void importTemplateLibrary(const QString& path);
    void confirmTemplateLibraryImport();
    void clearPendingTemplateImport();
    void reloadTemplatesFromDisk();
    void restoreTemplatesFromBackup();
    // The whole library, or only the given folder.
    void exportTemplateLibrary(const QString& path, const std::optional<TemplateFolder>& folder = std::nullopt);

private:
    void repairFolderSelection();
    // The backup file to restore from: the automatic one when the user takes it, else one the
    // user picks; nothing when cancelled.
    std::optional<QString> chooseBackupToRestore();
    QUuid newTemplateLibraryID() const;

    AppModel& m_model;
};

}  // namespace qm
