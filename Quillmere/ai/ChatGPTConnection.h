#pragma once
// What the model's account commands need of the ChatGPT back-end: the browser login, the
// account and model reads, the logout and the end of the connection, all on the process's
// one Codex client. The client implements it; tests fake it. Every operation resumes on
// the thread that awaited it.
#include "ai/ChatGPTConnectionSnapshot.h"
#include "foundation/Async.h"
#include <QString>
#include <QUrl>
#include <exception>

namespace qm {

// A browser login the client started: its id and the sign-in address it accepted.
struct CodexLogin {
    QString id;
    QUrl url;
};

class ChatGPTConnection {
public:
    virtual ~ChatGPTConnection() = default;
    // Connects and starts a browser login. Fails with AIConnectionFailure cases.
    virtual Task<CodexLogin> beginLogin(QString executablePath) = 0;
    // Waits for that login to complete; AIRequestCancelled once cancellation is cancelled,
    // loginTimedOut after the time limit, loginFailed when the login did not succeed.
    virtual Task<void> waitForLogin(QString id, double timeoutSeconds, CancellationToken cancellation = {}) = 0;
    // Abandons the login (a waiter fails with failure); never fails.
    virtual Task<void> cancelLogin(QString id, std::exception_ptr failure) = 0;
    // Connects and reads the account and, only with an account, the model list.
    virtual Task<ChatGPTConnectionSnapshot> snapshot(QString executablePath) = 0;
    virtual Task<void> logout(QString executablePath) = 0;
    // Ends the connection (stops the program); whatever waits on it fails with disconnected.
    virtual Task<void> disconnect() = 0;
};

}  // namespace qm
