#pragma once
// Local editing tools, keyed by identifier, and the runner that applies one to the host
// selection. The catalogue grows with the editing engine; the menus need this one tool.
#include <QCoroTask>
#include <QString>

namespace qm {

enum class LocalEditingTool {
    collapseSpaces,   // "중복 공백 정리": runs of spaces and tabs become one space
};

inline QString identifier(LocalEditingTool tool) {
    switch (tool) {
    case LocalEditingTool::collapseSpaces: return QStringLiteral("collapseSpaces");
    }
    return {};
}

// Runs one tool on the host selection and reports in the model's status; refuses to
// start while the model is busy.
class LocalEditingToolRunner {
public:
    virtual ~LocalEditingToolRunner() = default;
    virtual QCoro::Task<> runLocalEditingTool(LocalEditingTool tool) = 0;
};

}  // namespace qm
