#pragma once
// The five operations on the one secret-store item of the OpenAI API key, answering
// status numbers. KeychainStorage is the only user; tests give it a client of their own.
//
// Status numbers (stable; they choose the words of the Korean failure texts, never shown):
//      0  success
//  -25300 no such item
//  -25308 the item is locked; reads never unlock it
//  -25291 no secret service on the session bus (or no session bus)
//  -25293 the service refused the access or failed otherwise
//    -128 the keyring's unlock prompt was dismissed
//     -36 the service did not answer within the call's time-out
//      -4 the client cannot check presence
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class SecretStore;
enum class SecretStatus;

namespace KeychainStatus {
inline constexpr int32_t success = 0;
inline constexpr int32_t itemNotFound = -25300;
inline constexpr int32_t locked = -25308;
inline constexpr int32_t noService = -25291;
inline constexpr int32_t refused = -25293;
inline constexpr int32_t timedOut = -36;
inline constexpr int32_t promptDismissed = -128;
inline constexpr int32_t unimplemented = -4;
int32_t of(SecretStatus status);
}  // namespace KeychainStatus

struct KeychainRead {
    int32_t status = KeychainStatus::itemNotFound;
    std::optional<QByteArray> bytes;
};

struct KeychainClient {
    std::function<KeychainRead()> read;
    std::function<int32_t(const QByteArray&)> update;  // -25300 when there is no item to update
    std::function<int32_t(const QByteArray&)> add;
    std::function<int32_t()> remove;
    std::function<int32_t()> contains;  // optional: without it presence cannot be checked

    static constexpr const char* account = "openai-api-key";

    // The item {service, account "openai-api-key"} in store.
    static KeychainClient over(std::shared_ptr<SecretStore> store, QString service);
    // The desktop's secret service through libsecret; service is the application id.
    static KeychainClient system();
};

}  // namespace qm
