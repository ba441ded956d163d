// The application's store and its model check: the stored models a backup carries must be
// ones this build can decode.
#include "settings/SettingsBackupStore.h"

#include "church-calendar/ChurchCalendarPreferences.h"
#include "editing-engine/EditingToolLayout.h"
#include "foundation/Json.h"
#include "sermon-data/SermonDefaultStyleSnapshot.h"

namespace qm {

namespace {

// Null means either absent or not stored as data, so the checks below skip both cases. The pointer
// leads into the map and is valid only while that entry lives.
const QByteArray* sbStoredData(const SettingsBackupStore::Values& values, const char* key) {
    const auto it = values.find(QString::fromUtf8(key));
    if (it == values.end() || it->second.type() != plist::PlistType::Data) return nullptr;
    return &it->second.toData();
}

// Decoded models are thrown away; only an exception rejects the backup. A model the backup does
// not carry passes.
void sbCheckAppModels(const SettingsBackupStore::Values& values) {
    if (const QByteArray* layout = sbStoredData(values, "Quillmere.editingToolLayout.v1"))
        (void)decodeEditingToolLayout(*layout);
    if (const QByteArray* style = sbStoredData(values, "Quillmere.savedSermonDefaultStyle")) {
        // This decoder reports failure through its result, so it is turned into the exception that
        // settingsBackupErrorDescription() words as a decoding error.
        if (!SermonDefaultStyleSnapshot::decoded(*style))
            throw json::JsonDecodeError(QStringLiteral("Quillmere.savedSermonDefaultStyle"),
                                        QStringLiteral("not a saved sermon style"));
    }
    if (const QByteArray* calendar = sbStoredData(values, "Quillmere.churchCalendar.preferences.v1"))
        (void)ChurchCalendarPreferences::decode(*calendar);
}

}  // namespace

SettingsBackupStore SettingsBackupStore::appStore(const QString& supportDirectory) {
    // The check is handed over as a callback, which readVerified() reaches through
    // validateModels() once decode() has succeeded.
    return SettingsBackupStore(supportDirectory + QLatin1Char('/') + QLatin1String(folderName), sbCheckAppModels);
}

}  // namespace qm
