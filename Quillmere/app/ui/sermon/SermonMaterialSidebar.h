#pragma once
// The sermon screen's 216-point sidebar: "설교 자료", one tab per shown material kind and
// the preparation folders. It reports the user's choice; the screen holds the selection.
#include "editing-engine/EditingToolFolder.h"
#include "sermon-data/SermonMaterialKind.h"
#include <QUuid>
#include <QWidget>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace qm {

class SermonMaterialSidebar : public QWidget {
    Q_OBJECT
public:
    explicit SermonMaterialSidebar(QWidget* parent = nullptr);
    // Rebuilds the tabs when the kinds or folders changed, then marks the selection.
    void refresh(const std::vector<SermonMaterialKind>& kinds, const std::vector<EditingToolFolder>& folders,
                 SermonMaterialKind selectedKind, const std::optional<QUuid>& selectedFolder);

Q_SIGNALS:
    void materialKindChosen(qm::SermonMaterialKind kind);
    void folderChosen(QUuid id);

private:
    QVBoxLayout* m_tabs;
    QString m_key;
};

}  // namespace qm
