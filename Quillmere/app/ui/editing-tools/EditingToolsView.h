#pragma once
// The editing-tools screen: the folder sidebar and a divider (full screen only), then the
// tool contents, over one workspace. The restricted variant shows one preparation folder
// inside the sermon assistant, without the sidebar. The screen opens its sheets and alerts
// (new and renamed folder, renamed tool, AI prompt, report, usage reset) and keeps the
// selection, usage pruning and drag endings in step with the model.
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <QSet>

class QMessageBox;

namespace qm {

class AIPromptSettingsEditor;
class AppModel;
class Clock;
class EditingDragBoundary;
class EditingReportSheet;
class EditingToolFolderAlert;
class EditingToolFolderSidebar;
class EditingToolRenameSheet;
class EditingToolsWorkspace;

class EditingToolsView : public QWidget {
    Q_OBJECT
public:
    // pointer: the pointer in global coordinates (QCursor::pos() in the program).
    EditingToolsView(AppModel& model, const Clock& clock, std::function<QPoint()> pointer,
                     std::optional<QUuid> preparationFolderID = std::nullopt, QWidget* parent = nullptr);
    ~EditingToolsView() override;

    EditingToolsWorkspace& workspace() const { return *m_workspace; }
    EditingToolFolderSidebar* sidebar() const { return m_sidebar; }  // none in the restricted screen
    QWidget* divider() const { return m_divider; }
    QWidget* contents() const { return m_contents; }
    EditingDragBoundary* boundary() const { return m_boundary; }

    // The dialog open now, if any.
    EditingToolFolderAlert* newFolderAlert() const;
    EditingToolFolderAlert* renameFolderAlert() const;
    EditingToolRenameSheet* renameToolSheet() const;
    AIPromptSettingsEditor* promptEditor() const;
    EditingReportSheet* reportSheet() const;
    QMessageBox* usageResetConfirmation() const;

    void openNewFolderAlert();
    void openRenameFolderAlert(const QUuid& folderID);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layoutChanged();
    void sectionChanged();
    void openRenameToolSheet();
    void openPromptEditor();
    void reportFlagChanged();
    void openUsageResetConfirmation();

    AppModel& m_model;
    std::unique_ptr<EditingToolsWorkspace> m_workspace;
    EditingToolFolderSidebar* m_sidebar = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_contents = nullptr;
    EditingDragBoundary* m_boundary = nullptr;
    QSet<QString> m_toolIDs;
    QSet<QUuid> m_folderIDs;
    QPointer<EditingToolFolderAlert> m_newFolderAlert;
    QPointer<EditingToolFolderAlert> m_renameFolderAlert;
    QPointer<EditingToolRenameSheet> m_renameToolSheet;
    QPointer<AIPromptSettingsEditor> m_promptEditor;
    QPointer<EditingReportSheet> m_reportSheet;
    QPointer<QMessageBox> m_usageReset;
};

}  // namespace qm
