#pragma once
// What the AI front end needs of the ChatGPT back-end: one rewrite turn on the process's
// one Codex client. The client implements it; tests fake it.
#include "ai/AIRequestConfiguration.h"
#include "foundation/Async.h"
#include <QString>

namespace qm {

class ChatGPTRewriter {
public:
    virtual ~ChatGPTRewriter() = default;
    // The final text of the turn, cleaned by the back-end. Fails with AIConnectionFailure
    // cases or AIRequestCancelled when cancellation is cancelled meanwhile.
    virtual Task<QString> rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                                  CancellationToken cancellation) = 0;
};

}  // namespace qm
