#pragma once
// Reads and writes the preferences record. Every save writes, also when nothing changed,
// and then posts "Quillmere.ChurchCalendarSettingsDidChange" on the caller's thread; the
// header reloads its preferences on it.
#include "church-calendar/ChurchCalendarPreferences.h"
#include "church-calendar/ChurchCalendarPreferencesPersisting.h"
#include <memory>

namespace qm {

class NotificationHub;

inline constexpr const char* churchCalendarPreferencesKey = "Quillmere.churchCalendar.preferences.v1";
inline constexpr const char* scrivelChurchCalendarSettingsDidChange = "Quillmere.ChurchCalendarSettingsDidChange";

class ChurchCalendarPreferencesStore {
public:
    // The notification goes to `hub` (the process-wide one when none is given).
    explicit ChurchCalendarPreferencesStore(std::shared_ptr<ChurchCalendarPreferencesPersisting> persistence,
                                            NotificationHub* hub = nullptr);
    // Over the user defaults of the run.
    static ChurchCalendarPreferencesStore overDefaults(UserDefaults& defaults, NotificationHub* hub = nullptr);

    // The stored record, or the defaults when there is none or it cannot be read. Never writes.
    ChurchCalendarPreferences load() const;
    // A write that fails (the persistence throws) keeps the earlier record and posts nothing.
    void save(const ChurchCalendarPreferences& preferences) const;

    ChurchCalendarPreferencesPersisting& persistence() const { return *m_persistence; }

private:
    std::shared_ptr<ChurchCalendarPreferencesPersisting> m_persistence;
    NotificationHub* m_hub;
};

}  // namespace qm
