#pragma once
// The editing-tool folders kept at hand while preparing a sermon: a caption, a divider
// and one chip per folder. A chip reports its folder; the screen holds the selection.
#include "editing-engine/EditingToolFolder.h"
#include <QWidget>
#include <optional>

namespace qm {

class PreparationEditingFolderGroup : public QWidget {
    Q_OBJECT
public:
    explicit PreparationEditingFolderGroup(const std::vector<EditingToolFolder>& folders, QWidget* parent = nullptr);
    void setSelectedFolderID(const std::optional<QUuid>& id);

Q_SIGNALS:
    void folderChosen(QUuid id);
};

}  // namespace qm
