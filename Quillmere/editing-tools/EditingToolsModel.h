#pragma once
// What the editing-tools workspace reads and asks of the application model: the tool layout
// and its one-step and drag moves, the shown tool texts, the AI options, the template ids the
// usage pruning keeps, and the tool runs. The accessors carry the model's own names and
// signatures, so the model implements this by deriving from it.
#include "ai-values/AIProposalMode.h"
#include "ai/AIPreferencesStore.h"
#include "editing-engine/EditingToolLayout.h"
#include "editing-engine/ReorderDirection.h"
#include "foundation/Async.h"
#include "templates/TemplateFolder.h"
#include <QString>
#include <QUuid>
#include <optional>

namespace qm {

class UserDefaults;

class EditingToolsModel {
public:
    virtual ~EditingToolsModel() = default;

    virtual const bool& isBusy() const = 0;
    virtual void setStatus(const QString& value) = 0;
    virtual UserDefaults& defaults() const = 0;

    // The tool folders. Ids that match no folder and impossible moves change nothing; the
    // one-step moves say whether something moved, the reorders whether the folder (and a
    // given target) exists.
    virtual const EditingToolLayout& editingToolLayout() const = 0;
    virtual bool moveEditingFolder(const QUuid& folderID, ReorderDirection direction) = 0;
    virtual bool reorderEditingFolder(const QUuid& folderID, const std::optional<QUuid>& beforeFolderID) = 0;
    virtual void moveLocalEditingTool(LocalEditingTool tool, const QUuid& toFolderID) = 0;
    virtual void moveAIEditingTool(AIToolKind tool, const QUuid& toFolderID) = 0;
    virtual bool moveLocalEditingTool(LocalEditingTool tool, const QUuid& inFolderID, ReorderDirection direction) = 0;
    virtual bool moveAIEditingTool(AIToolKind tool, const QUuid& inFolderID, ReorderDirection direction) = 0;
    virtual bool reorderLocalEditingTool(LocalEditingTool tool, const std::optional<LocalEditingTool>& before,
                                         const QUuid& folderID) = 0;
    virtual bool reorderAIEditingTool(AIToolKind tool, const std::optional<AIToolKind>& before,
                                      const QUuid& folderID) = 0;

    // The shown name and description of a tool: the user's, else the standard one.
    virtual QString editingName(LocalEditingTool tool) const = 0;
    virtual QString editingName(AIToolKind tool) const = 0;
    virtual QString editingDetail(LocalEditingTool tool) const = 0;
    virtual QString editingDetail(AIToolKind tool) const = 0;

    // The chosen option of each AI tool (the setter saves nothing).
    virtual const AIToolTextMap& aiOptions() const = 0;
    virtual void setAiOptions(const AIToolTextMap& value) = 0;

    // The template library, whose ids the usage records may name.
    virtual const TemplateFolderList& folders() const = 0;
    virtual const bool& templateRecoveryRequired() const = 0;

    virtual Task<void> runLocalEditingTool(LocalEditingTool tool) = 0;
    virtual Task<void> runAIEditingTool(AIToolKind tool, std::optional<AIProposalMode> proposalMode) = 0;
};

}  // namespace qm
