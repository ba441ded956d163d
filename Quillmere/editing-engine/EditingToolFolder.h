#pragma once
// One folder of the editing-tool sidebar. Names need not be unique; the id is its identity.
#include "editing-engine/AIToolKind.h"
#include "editing-engine/LocalEditingTool.h"
#include <QString>
#include <QUuid>
#include <vector>

namespace qm {

struct EditingToolFolder {
    QUuid id;
    QString name;
    QString icon;                         // symbol name
    std::vector<LocalEditingTool> tools;  // local tools, in card order
    std::vector<AIToolKind> aiTools;      // AI tools, in card order
    bool operator==(const EditingToolFolder&) const = default;
};

}  // namespace qm
