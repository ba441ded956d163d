#pragma once
// The tool whose name and description are being edited. Its id is the key of the model's
// custom names ("local." / "ai." + raw value), a different string from the tool ids with a
// colon; the two are never compared.
#include "editing-engine/AIToolKind.h"
#include "editing-engine/LocalEditingTool.h"
#include <QString>
#include <variant>

namespace qm {

struct ToolRenameTarget {
    std::variant<LocalEditingTool, AIToolKind> tool;

    QString id() const {
        if (const auto* local = std::get_if<LocalEditingTool>(&tool)) return QStringLiteral("local.") + rawValue(*local);
        return QStringLiteral("ai.") + rawValue(std::get<AIToolKind>(tool));
    }
    bool operator==(const ToolRenameTarget&) const = default;
};

}  // namespace qm
