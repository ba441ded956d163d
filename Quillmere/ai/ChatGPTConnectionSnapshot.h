#pragma once
// What a connection check of the ChatGPT account yields.
#include "ai/AIModelCapability.h"
#include "ai/ChatGPTAccount.h"

#include <optional>
#include <vector>

namespace qm {

struct ChatGPTConnectionSnapshot {
    std::optional<ChatGPTAccount> account;  // none: nobody is signed in
    std::vector<AIModelCapability> models;  // the server's order; empty without an account
    bool operator==(const ChatGPTConnectionSnapshot&) const = default;
};

}  // namespace qm
