#pragma once
// One folder of the editing-tool sidebar.
#include "editing-engine/AIToolKind.h"
#include <QString>
#include <QStringList>
#include <QUuid>
#include <vector>

namespace qm {

struct EditingToolFolder {
    QUuid id;
    QString name;
    QString icon;
    QStringList tools;                 // local tool identifiers, in card order
    std::vector<AIToolKind> aiTools;   // AI tools, in card order
    bool operator==(const EditingToolFolder&) const = default;
};

}  // namespace qm
