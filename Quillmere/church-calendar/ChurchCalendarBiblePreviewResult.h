/*
 * Holds one of two outcomes for a verse preview, a looked-up text or a reason for its absence,
 * together with the details needed to show either. The private constructor leaves the two static
 * factories as the way to build a new value. Readers ask the pointer getters, where null means
 * that the other outcome is held, so a caller tests the pointer before using it.
 */
#pragma once
// The header's one-verse preview of a reading, or why there is none.
#include "church-calendar/ChurchCalendarBibleLookupResult.h"
#include <variant>

namespace qm {

class ChurchCalendarBiblePreviewResult {
public:
    struct Unavailable {
        QString reference;
        BibleTranslation translation = BibleTranslation::revisedKoreanClassic;
        QString translationName;
        QString message;
        bool operator==(const Unavailable&) const = default;
    };

    static ChurchCalendarBiblePreviewResult available(ChurchCalendarBibleLookupResult r) {
        return ChurchCalendarBiblePreviewResult(std::move(r));
    }
    static ChurchCalendarBiblePreviewResult unavailable(QString reference, BibleTranslation translation,
                                                        QString translationName, QString message) {
        return ChurchCalendarBiblePreviewResult(
            Unavailable{std::move(reference), translation, std::move(translationName), std::move(message)});
    }

    // The pointer leads into this object's own variant, so it must not outlive the object or a
    // later assignment to it.
    const ChurchCalendarBibleLookupResult* availableResult() const { return std::get_if<ChurchCalendarBibleLookupResult>(&m_value); }
    const Unavailable* unavailableResult() const { return std::get_if<Unavailable>(&m_value); }

    bool operator==(const ChurchCalendarBiblePreviewResult&) const = default;

private:
    using Value = std::variant<ChurchCalendarBibleLookupResult, Unavailable>;
    explicit ChurchCalendarBiblePreviewResult(Value v) : m_value(std::move(v)) {}
    Value m_value;
};

struct ChurchCalendarBibleReadingResult {
    // May hold the unavailable outcome while `full` still carries text, so test the two
    // separately.
    ChurchCalendarBiblePreviewResult preview;
    ChurchCalendarBibleLookupResult full;
    bool operator==(const ChurchCalendarBibleReadingResult&) const = default;
};

}  // namespace qm
