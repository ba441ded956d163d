#pragma once
// Secrets (API keys) in the desktop's secret service, by service and account. Calls may
// block on the session bus: run them off the main thread. Secrets are never logged.
#include <QByteArray>
#include <QString>
#include <map>
#include <utility>
#include <vector>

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

// Keeps secrets in memory; `unavailable` makes every call fail like a locked keyring.
class MemorySecretStore final : public SecretStore {
public:
    enum class Call { Store, Read, Remove, Contains };

    SecretStatus store(const QString& service, const QString& account, const QByteArray& secret) override;
    SecretRead read(const QString& service, const QString& account) override;
    SecretStatus remove(const QString& service, const QString& account) override;
    SecretStatus contains(const QString& service, const QString& account) override;

    bool unavailable = false;
    std::vector<std::pair<Call, QString>> calls;   // call and "service/account"; never the secret
    std::map<std::pair<QString, QString>, QByteArray> items;
};

}  // namespace qm
