/*
 * Adapts a secret store to the five calls KeychainStorage uses, turning each store status into a
 * number. The closures share ownership of the store and carry their own copies of the service and
 * account names, so they stay usable after the factory returns.
 */
#include "ai/KeychainClient.h"

#include "platform/BuildInfo.h"
#include "platform/SecretStore.h"
#include "platform/linux/LibsecretSecretStore.h"

namespace qm {

int32_t KeychainStatus::of(SecretStatus status) {
    switch (status) {
    case SecretStatus::Success: return success;
    case SecretStatus::NotFound: return itemNotFound;
    case SecretStatus::Locked: return locked;
    case SecretStatus::NoService: return noService;
    case SecretStatus::TimedOut: return timedOut;
    case SecretStatus::PromptDismissed: return promptDismissed;
    case SecretStatus::Unavailable: return refused;
    }
    // Reached only by a value outside the enumerators, which then counts as a refusal.
    return refused;
}

KeychainClient KeychainClient::over(std::shared_ptr<SecretStore> store, QString service) {
    const QString name = QLatin1String(account);
    KeychainClient c;
    c.read = [store, service, name] {
        SecretRead r = store->read(service, name);
        KeychainRead out{KeychainStatus::of(r.status), std::nullopt};
        // Bytes are set only on success; after any other status they stay absent.
        if (r.status == SecretStatus::Success) out.bytes = std::move(r.secret);
        return out;
    };
    // The secret service has no update-only call: an existing item is replaced in place.
    c.update = [store, service, name](const QByteArray& bytes) {
        // Asks for presence first, since a plain store would create a missing item. With no item
        // this returns -25300 and writes nothing, which is the caller's cue to use add; a locked
        // answer, -25308, also ends here.
        const SecretStatus present = store->contains(service, name);
        if (present != SecretStatus::Success) return KeychainStatus::of(present);
        return KeychainStatus::of(store->store(service, name, bytes));
    };
    c.add = [store, service, name](const QByteArray& bytes) {
        return KeychainStatus::of(store->store(service, name, bytes));
    };
    c.remove = [store, service, name] { return KeychainStatus::of(store->remove(service, name)); };
    c.contains = [store, service, name] { return KeychainStatus::of(store->contains(service, name)); };
    return c;
}

KeychainClient KeychainClient::system() {
    return over(std::make_shared<LibsecretSecretStore>(), BuildInfo::bundleIdentifier());
}

}  // namespace qm
