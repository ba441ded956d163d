#pragma once
// Runs one local tool on the host selection and reports in the model's status; refuses to
// start while the model is busy. The tool cards and the menu command call it.
#include "editing-engine/LocalEditingTool.h"
#include <QCoroTask>

namespace qm {

class LocalEditingToolRunner {
public:
    virtual ~LocalEditingToolRunner() = default;
    virtual QCoro::Task<> runLocalEditingTool(LocalEditingTool tool) = 0;
};

}  // namespace qm
