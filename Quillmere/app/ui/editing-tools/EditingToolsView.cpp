/*
 * Puts the sidebar and the tool contents over one shared workspace and turns signals from the
 * workspace and the model into dialogs, usage pruning and ended drags. Requests mostly travel
 * through the workspace: a child records what is wanted there, a signal arrives here, and the
 * matching open method reads that record and shows a dialog. Confirming a dialog changes the model
 * or the usage store, and its finished signal clears the record again. The child widgets hold
 * references to the workspace, so it is created before them and must outlive them.
 */
#include "app/ui/editing-tools/EditingToolsView.h"

#include "app/AppModel.h"
#include "app/ui/ai-proposals/AIPromptSettingsEditor.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingReportSheet.h"
#include "app/ui/editing-tools/EditingToolContents.h"
#include "app/ui/editing-tools/EditingToolFolderAlert.h"
#include "app/ui/editing-tools/EditingToolFolderSidebar.h"
#include "app/ui/editing-tools/EditingToolRenameSheet.h"
#include "app/ui/components/QMDesign.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "templates/LibraryUsageStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace qm {

namespace {

// The right-hand side: the tool contents over the screen's workspace.
QWidget* editingToolsViewContents(AppModel& model, EditingToolsWorkspace& workspace, const Clock& clock,
                                  std::function<QPoint()> pointer, QWidget* parent) {
    // The parent owns the returned widget. The caller's workspace must outlive it, since the
    // contents keep using it.
    auto* contents = new EditingToolContents(model, workspace, clock, std::move(pointer), parent);
    // Its reset button asks through the workspace, as the sidebar does.
    QObject::connect(contents, &EditingToolContents::usageResetRequested, &workspace,
                     &EditingToolsWorkspace::usageResetRequested);
    return contents;
}

// Being a set, the result is the same after a mere reordering, so layoutChanged reacts just to
// tools that appear or vanish.
QSet<QString> editingToolsViewToolIDs(const EditingToolsWorkspace& workspace) {
    QSet<QString> ids;
    for (const auto& r : workspace.allToolResults()) ids.insert(r.id());
    return ids;
}

// Also ignores order and names: moving or renaming a folder leaves this set equal, while creating
// or deleting one changes it.
QSet<QUuid> editingToolsViewFolderIDs(const AppModel& model) {
    QSet<QUuid> ids;
    for (const auto& f : model.editingToolLayout().folders) ids.insert(f.id);
    return ids;
}

}  // namespace

EditingToolsView::EditingToolsView(AppModel& model, const Clock& clock, std::function<QPoint()> pointer,
                                   std::optional<QUuid> preparationFolderID, QWidget* parent)
    : QWidget(parent), m_model(model) {
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.screen"), QStringLiteral("수정 도구"));
    // The workspace wants a QPointF, so the integer pointer position is converted on each call.
    // The function is captured by copy because it is handed on again further down.
    m_workspace = std::make_unique<EditingToolsWorkspace>(
        model, *model.services().libraryUsageStore, clock, [pointer] { return QPointF(pointer()); }, preparationFolderID);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // With a preparation folder there is no sidebar and no divider; both members stay null, and
    // callers of sidebar() and divider() must allow for that.
    if (!preparationFolderID) {
        EditingToolFolderSidebarActions actions;
        // The sidebar's actions call back into this object, which is sound because the destructor
        // deletes the sidebar before the rest of the screen goes.
        actions.newFolder = [this] { openNewFolderAlert(); };
        actions.renameFolder = [this](const EditingToolFolder& f) { openRenameFolderAlert(f.id); };
        m_sidebar = new EditingToolFolderSidebar(model, *m_workspace, std::move(actions), clock, pointer, this);
        row->addWidget(m_sidebar);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        m_divider = line;
        row->addWidget(m_divider);
    }
    m_contents = editingToolsViewContents(model, *m_workspace, clock, pointer, this);
    // The stretch factor gives the contents the width that the sidebar and divider leave over.
    row->addWidget(m_contents, 1);
    // Leaving the screen during a drag puts the preview back to the saved order.
    m_boundary = new EditingDragBoundary(this, m_workspace->dragSession(), pointer);

    // The starting point for layoutChanged. Without it the first layout signal would see empty
    // sets and treat the existing tools and folders as new.
    m_toolIDs = editingToolsViewToolIDs(*m_workspace);
    m_folderIDs = editingToolsViewFolderIDs(model);
    connect(&model, &AppModel::editingToolLayoutChanged, this, &EditingToolsView::layoutChanged);
    connect(&model, &AppModel::isBusyChanged, this, [this] {
        // A drag in progress ends as soon as the model becomes busy; becoming idle again needs
        // nothing.
        if (m_model.isBusy()) m_workspace->dragSession().finish();
    });
    connect(&model, &AppModel::showEditingReportChanged, this, &EditingToolsView::reportFlagChanged);
    connect(m_workspace.get(), &EditingToolsWorkspace::selectedSectionChanged, this, &EditingToolsView::sectionChanged);
    connect(m_workspace.get(), &EditingToolsWorkspace::renameRequested, this, &EditingToolsView::openRenameToolSheet);
    connect(m_workspace.get(), &EditingToolsWorkspace::promptEditorRequested, this, &EditingToolsView::openPromptEditor);
    connect(m_workspace.get(), &EditingToolsWorkspace::usageResetRequested, this,
            &EditingToolsView::openUsageResetConfirmation);
}

EditingToolsView::~EditingToolsView() {
    // The contents and the sidebar refer to the workspace: they go first.
    delete m_contents;
    // Null in the restricted screen, where delete does nothing. Left to the QWidget destructor,
    // the sidebar and the contents would be deleted only after the members, and so after the
    // workspace.
    delete m_sidebar;
}

namespace {
// A closed dialog waits for its deletion a little; it counts as gone at once.
template <class Dialog> Dialog* editingToolsViewOpen(const QPointer<Dialog>& dialog) {
    return dialog && dialog->isVisible() ? dialog.data() : nullptr;
}
}  // namespace

EditingToolFolderAlert* EditingToolsView::newFolderAlert() const { return editingToolsViewOpen(m_newFolderAlert); }
EditingToolFolderAlert* EditingToolsView::renameFolderAlert() const { return editingToolsViewOpen(m_renameFolderAlert); }
EditingToolRenameSheet* EditingToolsView::renameToolSheet() const { return editingToolsViewOpen(m_renameToolSheet); }
AIPromptSettingsEditor* EditingToolsView::promptEditor() const { return editingToolsViewOpen(m_promptEditor); }
EditingReportSheet* EditingToolsView::reportSheet() const { return editingToolsViewOpen(m_reportSheet); }
QMessageBox* EditingToolsView::usageResetConfirmation() const { return editingToolsViewOpen(m_usageReset); }

void EditingToolsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The workspace is told first, then the tool set is read again, so that later layout changes
    // are compared with what stands once the screen is up.
    m_workspace->appear();
    m_toolIDs = editingToolsViewToolIDs(*m_workspace);
    // The flag may have been raised while the screen was hidden, when reportFlagChanged opens
    // nothing, so it is checked again here.
    reportFlagChanged();
}

void EditingToolsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden screen can't complete a drop, so the drag ends here rather than lingering until the
    // next show.
    m_workspace->dragSession().finish();
}

// Compares the model's current tools and folders with the sets from the last call and acts on each
// difference separately. Unlike pruning, the repair of the selection also runs while the screen is
// hidden.
void EditingToolsView::layoutChanged() {
    const QSet<QString> tools = editingToolsViewToolIDs(*m_workspace);
    const QSet<QUuid> folders = editingToolsViewFolderIDs(m_model);
    // Nothing is pruned while the screen is not shown.
    if (tools != m_toolIDs && isVisible()) m_workspace->pruneUsage();
    if (folders != m_folderIDs) m_workspace->repairStaleSelection();
    // Stored even when pruning was skipped, so a change that came while the screen was hidden does
    // not set off pruning at the next unrelated layout change.
    m_toolIDs = tools;
    m_folderIDs = folders;
}

void EditingToolsView::sectionChanged() {
    // With no drag source, or with a tool as the source, the session is finished; a folder is the
    // one kind that carries on.
    const auto& source = m_workspace->dragSession().source();
    // A folder drag survives a change of section (the rows it moves among stay in place).
    if (!source || source->kind != EditingDragItem::Kind::folder) m_workspace->dragSession().finish();
    const EditingLibrarySection& section = m_workspace->selectedSection();
    // Written for the rest of the program; the screen never reads it back.
    if (section.isFolder()) m_model.setSelectedEditingToolFolderID(section.folderID);
}

void EditingToolsView::openNewFolderAlert() {
    // Closing an open alert can emit finished at once, and that handler lowers showNewFolder. The
    // flag is therefore raised after this line, not before.
    if (m_newFolderAlert) m_newFolderAlert->close();
    m_workspace->newFolderName.clear();
    m_workspace->showNewFolder = true;
    m_newFolderAlert = new EditingToolFolderAlert(
        QStringLiteral("새 도구 폴더"), QStringLiteral("만들기"), m_workspace->newFolderName,
        [this](const QString& name) { m_model.createEditingToolFolder(name); }, this);
    // Runs for confirming and cancelling alike, so the flag is lowered whichever way the alert
    // ends.
    connect(m_newFolderAlert, &QDialog::finished, this, [this] { m_workspace->showNewFolder = false; });
    connect(m_newFolderAlert->field(), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_workspace->newFolderName = text; });
    m_newFolderAlert->open();
}

// Looks the folder up by ID in the current layout, so the alert starts from the name as it is now.
// An ID that is no longer there opens nothing.
void EditingToolsView::openRenameFolderAlert(const QUuid& folderID) {
    std::optional<EditingToolFolder> folder;
    for (const auto& f : m_model.editingToolLayout().folders)
        if (f.id == folderID) folder = f;
    if (!folder) return;
    // Comes before renameFolder is set: the old alert's finished handler resets that field and
    // would otherwise wipe the new target.
    if (m_renameFolderAlert) m_renameFolderAlert->close();
    m_workspace->renameFolder = folder;
    m_workspace->renameFolderName = folder->name;
    m_renameFolderAlert = new EditingToolFolderAlert(
        QStringLiteral("도구 폴더 이름 변경"), QStringLiteral("변경"), folder->name,
        [this](const QString& name) {
            // The target is read from the workspace at this moment, so the alert has to call this
            // before it emits finished; afterwards renameFolder is empty and nothing would be
            // renamed.
            if (m_workspace->renameFolder) m_model.renameEditingToolFolder(m_workspace->renameFolder->id, name);
            m_workspace->renameFolder.reset();
        },
        this);
    // However the alert closes, the folder it was open for is forgotten.
    connect(m_renameFolderAlert, &QDialog::finished, this, [this] { m_workspace->renameFolder.reset(); });
    // Keeps the workspace's copy of the text current while the user types. The rename itself uses
    // the name the alert passes in.
    connect(m_renameFolderAlert->field(), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_workspace->renameFolderName = text; });
    m_renameFolderAlert->open();
}

void EditingToolsView::openRenameToolSheet() {
    // A copy, not a reference: closing an earlier sheet resets renameTool, and the save callback
    // still needs the tool long after this method has returned.
    const auto target = m_workspace->renameTool;
    if (!target) return;
    if (m_renameToolSheet) m_renameToolSheet->close();
    m_renameToolSheet = new EditingToolRenameSheet(
        m_workspace->renameToolName, m_workspace->renameToolDetail,
        [this, target](const QString& name, const QString& detail) {
            m_workspace->renameToolName = name;
            m_workspace->renameToolDetail = detail;
            // The tool is a variant, and the two overloads of renameEditingTool take different
            // types. Whatever is not a LocalEditingTool must be an AIToolKind, since std::get
            // throws on anything else; a further kind of tool needs its own branch.
            if (const auto* local = std::get_if<LocalEditingTool>(&target->tool))
                m_model.renameEditingTool(*local, name, detail);
            else
                m_model.renameEditingTool(std::get<AIToolKind>(target->tool), name, detail);
            m_workspace->renameTool.reset();
        },
        this);
    // Covers cancelling, where the save callback, which also resets the target, never runs.
    connect(m_renameToolSheet, &QDialog::finished, this, [this] { m_workspace->renameTool.reset(); });
    m_renameToolSheet->open();
}

void EditingToolsView::openPromptEditor() {
    // Copied before an earlier editor is closed, because that editor's finished handler resets
    // configuredAITool.
    const auto tool = m_workspace->configuredAITool;
    if (!tool) return;
    if (m_promptEditor) m_promptEditor->close();
    // The draft is built once, as the sheet opens; later changes of the model do not reach it.
    m_promptEditor = new AIPromptSettingsEditor(m_model, AIPromptSettingsEditor::initialDraft(m_model, *tool), this);
    m_promptEditor->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_promptEditor, &QDialog::finished, this, [this] { m_workspace->configuredAITool.reset(); });
    m_promptEditor->open();
}

// Brings the sheet in line with the model's flag. It reads the flag instead of being told the
// change, so it can be called repeatedly: a second call with the flag still up finds the sheet
// open and returns.
void EditingToolsView::reportFlagChanged() {
    if (!m_model.showEditingReport()) {
        if (reportSheet()) m_reportSheet->close();
        return;
    }
    // Only the screen in front shows the report (the sermon assistant may hold another).
    if (!isVisible() || reportSheet()) return;
    m_reportSheet = new EditingReportSheet(m_model, m_model.services().pasteboard.get(), this);
    m_reportSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_reportSheet->open();
}

// Asks before the usage record is cleared. The box is opened without blocking, so the outcome
// arrives through the connections below and not as a return value.
void EditingToolsView::openUsageResetConfirmation() {
    if (m_usageReset) m_usageReset->close();
    m_usageReset = new QMessageBox(this);
    m_usageReset->setObjectName(QStringLiteral("editingTools.usageReset"));
    m_usageReset->setAttribute(Qt::WA_DeleteOnClose);
    m_usageReset->setIcon(QMessageBox::Warning);
    m_usageReset->setWindowTitle(QStringLiteral("사용 기록 초기화"));
    m_usageReset->setText(QStringLiteral("사용 기록 초기화"));
    m_usageReset->setInformativeText(QStringLiteral(
        "읽을 수 없는 즐겨찾기와 최근 사용 기록을 지우고 새로 시작합니다. 템플릿과 편집 도구는 삭제되지 않습니다."));
    m_usageReset->setTextFormat(Qt::PlainText);
    QPushButton* cancel = m_usageReset->addButton(QStringLiteral("취소"), QMessageBox::RejectRole);
    QPushButton* reset = m_usageReset->addButton(QStringLiteral("초기화"), QMessageBox::DestructiveRole);
    cancel->setAccessibleName(QStringLiteral("취소"));
    reset->setAccessibleName(QStringLiteral("초기화"));
    reset->setObjectName(QStringLiteral("editingTools.usageReset.reset"));
    cancel->setObjectName(QStringLiteral("editingTools.usageReset.cancel"));
    // Return and Escape both land on cancel, so clearing the record takes a deliberate choice of
    // the other button. Both buttons must already have been added for these calls to take effect.
    m_usageReset->setDefaultButton(cancel);
    m_usageReset->setEscapeButton(cancel);
    // Tied to the reset button itself, so no other way of closing the box clears anything.
    connect(reset, &QPushButton::clicked, this, [this] { m_workspace->usage().resetAfterPersistenceError(); });
    connect(m_usageReset, &QDialog::finished, this, [this] { m_workspace->showUsageResetConfirmation = false; });
    m_usageReset->open();
}

}  // namespace qm
