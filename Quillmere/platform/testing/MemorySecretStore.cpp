/*
 * Stores secrets in a map keyed by the pair of service and account. Each operation logs itself
 * before it looks at the unavailable flag, so refused calls show up in the log too, and a refused
 * call leaves the map as it was.
 */
#include "platform/testing/MemorySecretStore.h"

namespace qm {

namespace {
// For the log only: "a/b" with "c" and "a" with "b/c" give the same label, while the pair used as
// map key keeps them apart.
QString label(const QString& service, const QString& account) { return service + QLatin1Char('/') + account; }
}  // namespace

SecretStatus MemorySecretStore::store(const QString& service, const QString& account, const QByteArray& secret) {
    calls.emplace_back(Call::Store, label(service, account));
    if (unavailable) return SecretStatus::Unavailable;
    // An existing secret under the same pair is overwritten, also with Success.
    items[{service, account}] = secret;
    return SecretStatus::Success;
}

SecretRead MemorySecretStore::read(const QString& service, const QString& account) {
    calls.emplace_back(Call::Read, label(service, account));
    if (unavailable) return {SecretStatus::Unavailable, {}};
    const auto it = items.find({service, account});
    if (it == items.end()) return {SecretStatus::NotFound, {}};
    return {SecretStatus::Success, it->second};
}

SecretStatus MemorySecretStore::remove(const QString& service, const QString& account) {
    calls.emplace_back(Call::Remove, label(service, account));
    if (unavailable) return SecretStatus::Unavailable;
    return items.erase({service, account}) ? SecretStatus::Success : SecretStatus::NotFound;
}

SecretStatus MemorySecretStore::contains(const QString& service, const QString& account) {
    calls.emplace_back(Call::Contains, label(service, account));
    if (unavailable) return SecretStatus::Unavailable;
    return items.count({service, account}) ? SecretStatus::Success : SecretStatus::NotFound;
}

}  // namespace qm
