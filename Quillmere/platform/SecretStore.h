#pragma once
// Secrets (API keys) in the desktop's secret service, by service and account. Calls may
// block on the session bus: run them off the main thread. Secrets are never logged.
#include <QByteArray>
#include <QString>

namespace qm {

enum class SecretStatus {
    Success,
    NotFound,
    Unavailable,   // no secret service, locked and not unlocked, or access refused
};

struct SecretRead {
    SecretStatus status = SecretStatus::NotFound;
    QByteArray secret;   // empty unless status is Success
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual SecretStatus store(const QString& service, const QString& account, const QByteArray& secret) = 0;
    virtual SecretRead read(const QString& service, const QString& account) = 0;
    virtual SecretStatus remove(const QString& service, const QString& account) = 0;
    // Whether an item exists, without unlocking anything or reading the secret.
    virtual SecretStatus contains(const QString& service, const QString& account) = 0;
};

}  // namespace qm
