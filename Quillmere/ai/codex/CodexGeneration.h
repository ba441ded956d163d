#pragma once
// The running rewrite turn of the Codex client; at most one at a time.
#include "ai/codex/CodexAppServerClient.h"

#include <QTimer>
#include <optional>

namespace qm {

struct CodexAppServerClient::Generation {
    QUuid id = QUuid::createUuid();
    std::optional<QString> threadID;
    std::optional<QString> turnID;
    std::map<QString, QString> messages;  // completed agent messages by item id
    QStringList order;                    // item ids by their first completion
    bool completed = false;               // the outcome, stored once
    std::optional<QString> text;
    std::exception_ptr error;
    std::optional<CodexCompletion<QString>> waiter;
    CodexTimer deadline;
};

}  // namespace qm
