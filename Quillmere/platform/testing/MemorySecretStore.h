#pragma once
#include "platform/SecretStore.h"
#include <map>
#include <utility>
#include <vector>

namespace qm {

// Keeps secrets in memory; `unavailable` makes every call fail like a locked keyring.
class MemorySecretStore final : public SecretStore {
public:
    enum class Call { Store,
                      Read,
                      Remove,
                      Contains };

    SecretStatus store(const QString& service, const QString& account, const QByteArray& secret) override;
    SecretRead read(const QString& service, const QString& account) override;
    SecretStatus remove(const QString& service, const QString& account) override;
    SecretStatus contains(const QString& service, const QString& account) override;

    bool unavailable = false;
    std::vector<std::pair<Call, QString>> calls;  // call and "service/account"; never the secret
    std::map<std::pair<QString, QString>, QByteArray> items;
};

}  // namespace qm
