#pragma once
// The built-in table of OpenAI API models and the rule that keeps a requested reasoning
// effort valid for its model.
#include "ai/AIModelCapability.h"
#include <optional>
#include <vector>

namespace qm::AIModelCatalog {

// The five API models, in display order; none is marked default.
const std::vector<AIModelCapability>& apiModels();

// The first description whose id equals model exactly: none without one; otherwise the
// effort when it is accepted, else the description's default effort (possibly empty).
std::optional<QString> validatedEffort(const QString& effort, const QString& model,
                                       const std::vector<AIModelCapability>& capabilities);

}  // namespace qm::AIModelCatalog
