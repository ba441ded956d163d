#pragma once
// Whether a translation's text can be read now.
#include <QString>

namespace qm {

struct ChurchCalendarBibleReadiness {
    enum class Case { ready,
                      preparing,
                      unavailable };
    Case kind = Case::ready;
    QString message;  // unavailable only

    static ChurchCalendarBibleReadiness ready() { return {Case::ready, {}}; }
    static ChurchCalendarBibleReadiness preparing() { return {Case::preparing, {}}; }
    static ChurchCalendarBibleReadiness unavailable(QString m) { return {Case::unavailable, std::move(m)}; }
    bool operator==(const ChurchCalendarBibleReadiness&) const = default;
};

}  // namespace qm
