#pragma once
// Secrets (API keys) in the desktop's secret service, by service and account. Calls may
// block on the session bus: run them off the main thread. Reads and presence checks never
// unlock anything and never prompt; a locked item answers Locked. Secrets are never logged.
#include <QByteArray>
#include <QString>

namespace qm {

enum class SecretStatus {
    Success,
    NotFound,
    Unavailable,      // access refused or another failure of the service
    Locked,           // the item exists but its collection is locked (reads only)
    NoService,        // no secret service on the session bus, or no session bus
    TimedOut,         // the service did not answer within the call's time-out
    PromptDismissed,  // a change asked the desktop to unlock the keyring and the user cancelled
};

struct SecretRead {
    SecretStatus status = SecretStatus::NotFound;
    QByteArray secret;  // empty unless status is Success
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Creates the item or replaces its secret. May ask the desktop to unlock the collection.
    virtual SecretStatus store(const QString& service, const QString& account, const QByteArray& secret) = 0;
    virtual SecretRead read(const QString& service, const QString& account) = 0;
    virtual SecretStatus remove(const QString& service, const QString& account) = 0;
    // Whether an item exists, without unlocking anything or reading the secret.
    virtual SecretStatus contains(const QString& service, const QString& account) = 0;
};

}  // namespace qm
