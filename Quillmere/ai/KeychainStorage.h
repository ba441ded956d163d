#pragma once
// The only way the application touches the stored OpenAI API key. One lock is held for
// the whole of every operation, the store's call included, so a presence check never sees
// half a save. The key is cached after the first read that reaches the store; presence is
// answered without reading the secret. In an isolated run nothing is read or changed.
// Calls may block on the secret service: call off the main thread. The key is never logged.
#include "ai/KeychainClient.h"
#include "ai/KeychainError.h"
#include <functional>
#include <mutex>
#include <optional>

namespace qm {

class KeychainStorage {
public:
    KeychainStorage(KeychainClient client, std::function<bool()> isDisabled);

    // The stored key as stored (untrimmed), or none when no key is stored. Throws
    // KeychainError readFailed(status) (nothing cached: the next call asks again) or
    // invalidData (bytes that are no non-empty UTF-8 text). Isolated: none, no store call.
    std::optional<QString> readAPIKey();
    // Whether a key is stored, from the loaded key, else the last presence answer, else
    // the store (without reading the secret). Throws readFailed; isolated: false.
    bool containsAPIKey();
    // A key with content (after trimming) is saved trimmed: updated in place, else added.
    // None or only white space deletes the item (no item is fine). Throws saveFailed,
    // deleteFailed or previewDisabled; a failure leaves the cache and the item as they were.
    void setAPIKey(const std::optional<QString>& key);

private:
    KeychainClient m_client;
    std::function<bool()> m_isDisabled;
    std::mutex m_lock;
    std::optional<QString> m_cachedAPIKey;
    bool m_hasLoadedAPIKey = false;
    std::optional<bool> m_cachedPresence;  // the last presence answer while the key was not loaded
};

}  // namespace qm
