#pragma once
// The connected ChatGPT account.
#include <QString>

namespace qm {

struct ChatGPTAccount {
    QString email;
    QString planType;
    bool operator==(const ChatGPTAccount&) const = default;
};

}  // namespace qm
