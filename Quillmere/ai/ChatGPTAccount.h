#pragma once
// The connected ChatGPT account.
#include <QString>
#include <optional>

namespace qm {

struct ChatGPTAccount {
    std::optional<QString> email;
    QString planType;  // "unknown" when the server gives none
    bool operator==(const ChatGPTAccount&) const = default;
};

}  // namespace qm
