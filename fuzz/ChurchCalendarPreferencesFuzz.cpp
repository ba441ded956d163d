// Feeds arbitrary bytes to the calendar preferences reader (its record may come back from a
// settings backup file): a record that reads must write and read back equal, and its engine
// settings must be made without fault.
#include "church-calendar/ChurchCalendarPreferences.h"
#include "foundation/Json.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const qm::ChurchCalendarPreferences p = qm::ChurchCalendarPreferences::decode(input);
        if (qm::ChurchCalendarPreferences::decode(p.encode()) != p) std::abort();
        const CCSettings s = p.ccSettings();
        if (s.isEnabled != p.isEnabled) std::abort();
    } catch (const qm::json::JsonDecodeError&) {
    }
    return 0;
}
