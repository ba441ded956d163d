#pragma once
// The desktop's secret service (GNOME Keyring, KWallet's bridge, KeePassXC…) through
// libsecret. One item per service and account; reads and presence checks search without
// unlocking, so a locked collection answers Locked instead of prompting. Every call is cut
// off after its time-out. Blocking: never call on the main thread.
#include "platform/SecretStore.h"
#include <chrono>

namespace qm {

class LibsecretSecretStore final : public SecretStore {
public:
    struct Timeouts {
        // Reads and presence checks: the service answers these at once or not at all.
        std::chrono::milliseconds lookup{10'000};
        // Saving and removing may wait for the user to unlock the collection.
        std::chrono::milliseconds change{120'000};
    };
    LibsecretSecretStore() = default;
    explicit LibsecretSecretStore(Timeouts timeouts) : m_timeouts(timeouts) {}

    SecretStatus store(const QString& service, const QString& account, const QByteArray& secret) override;
    SecretRead read(const QString& service, const QString& account) override;
    SecretStatus remove(const QString& service, const QString& account) override;
    SecretStatus contains(const QString& service, const QString& account) override;

private:
    Timeouts m_timeouts;
};

}  // namespace qm
