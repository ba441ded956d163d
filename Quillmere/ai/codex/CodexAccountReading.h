#pragma once
// The readings of the app server's account and model-list answers (pure, so they are
// fuzzed as they run). Both throw AIConnectionFailure.
#include "ai/AIModelCapability.h"
#include "ai/ChatGPTAccount.h"
#include "foundation/Json.h"

#include <optional>
#include <vector>

namespace qm {

// None when "account" is missing or not an object; signedOut for another account type.
std::optional<ChatGPTAccount> readCodexAccount(const json::JsonValue& result);
// Appends the usable entries of one page (the first id wins); malformedResponse unless
// "data" is a list of objects.
void appendCodexModels(const json::JsonValue& result, std::vector<AIModelCapability>& models);

}  // namespace qm
