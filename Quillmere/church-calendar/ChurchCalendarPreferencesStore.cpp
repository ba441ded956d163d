/*
 * Moves the preferences between memory and a store of bytes: load fetches and decodes, save
 * encodes, writes and then posts the change notice. The persistence interface stands between, and
 * its user-defaults version keeps the bytes as a data value. The post comes after the write, so a
 * listener that loads in response finds the new record.
 */
#include "church-calendar/ChurchCalendarPreferencesStore.h"

#include "platform/NotificationHub.h"
#include "platform/UserDefaults.h"
#include <QLoggingCategory>

namespace qm {

Q_LOGGING_CATEGORY(lcCalendarPreferences, "quillmere.churchCalendar.preferences")

std::optional<QByteArray> UserDefaultsPreferencesPersistence::data(const QString& key) const {
    return m_defaults.dataValue(key);
}

void UserDefaultsPreferencesPersistence::setData(const std::optional<QByteArray>& bytes, const QString& key) {
    if (bytes) m_defaults.set(key, PlistValue::data(*bytes));
    else m_defaults.remove(key);
}

ChurchCalendarPreferencesStore::ChurchCalendarPreferencesStore(std::shared_ptr<ChurchCalendarPreferencesPersisting> persistence,
                                                               NotificationHub* hub)
    : m_persistence(std::move(persistence)), m_hub(hub) {}

// The persistence made here keeps a reference to `defaults`, which must therefore outlive the
// store and its copies.
ChurchCalendarPreferencesStore ChurchCalendarPreferencesStore::overDefaults(UserDefaults& defaults, NotificationHub* hub) {
    return ChurchCalendarPreferencesStore(std::make_shared<UserDefaultsPreferencesPersistence>(defaults), hub);
}

ChurchCalendarPreferences ChurchCalendarPreferencesStore::load() const {
    const auto bytes = m_persistence->data(QLatin1String(churchCalendarPreferencesKey));
    // The result has the calendar enabled with important notices only, the built-in list, the
    // existing verse and the gospel.
    if (!bytes) return {};
    try {
        return ChurchCalendarPreferences::decode(*bytes);
    } catch (const std::exception&) {
        return {};  // the bad record stays until the next save replaces it
    }
}

void ChurchCalendarPreferencesStore::save(const ChurchCalendarPreferences& preferences) const {
    // Encoding stands outside the try, so an exception from it reaches the caller, while one from
    // setData is only logged.
    const QByteArray bytes = preferences.encode();
    try {
        m_persistence->setData(bytes, QLatin1String(churchCalendarPreferencesKey));
    } catch (const std::exception& e) {
        qCWarning(lcCalendarPreferences) << "could not store the calendar preferences:" << e.what();
        return;
    }
    (m_hub ? *m_hub : NotificationHub::instance()).post(QLatin1String(scrivelChurchCalendarSettingsDidChange));
}

}  // namespace qm
