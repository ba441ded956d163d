// Feeds arbitrary bytes to the settings-file reader and the application's model check: a
// file that reads must write and read back to the same values.
#include "foundation/Json.h"
#include "foundation/Plist.h"
#include "settings/SettingsBackupStore.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    static const qm::SettingsBackupStore store = qm::SettingsBackupStore::appStore(QStringLiteral("/nonexistent"));
    qm::SettingsBackupStore::Values values;
    try {
        values = qm::SettingsBackupStore::decode(input);
        store.validateModels(values);
    } catch (const qm::SettingsBackupFailure&) {
        return 0;
    } catch (const qm::plist::PlistError&) {
        return 0;
    } catch (const qm::json::JsonDecodeError&) {
        return 0;
    }
    QByteArray again;
    try {
        again = qm::SettingsBackupStore::encode(values);
    } catch (const qm::SettingsBackupFailure& f) {
        if (f.code() != qm::SettingsBackupFailure::Code::tooLarge) std::abort();  // it validated once
        return 0;
    }
    if (qm::SettingsBackupStore::decode(again) != values) std::abort();
    return 0;
}
