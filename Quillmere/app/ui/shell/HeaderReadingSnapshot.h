#pragma once
// What the plain header's reading slot shows, made from the model's header-verse state.
#include "app/HeaderBibleVerse.h"
#include <QString>
#include <optional>

namespace qm {

struct HeaderReadingSnapshot {
    enum class State { preparing, failed, unavailable, ready };
    State state = State::preparing;
    QString message;           // failed: the message; unavailable: the reason
    QString title;             // ready: "오늘의 말씀"
    QString reference;
    QString translationName;
    QString previewText;       // unchanged, not trimmed
    double readingSize = 15;

    static HeaderReadingSnapshot make(const HeaderBibleLoadingState& loading,
                                      const std::optional<HeaderBibleResolvedContent>& resolved, double textSize);
};

}  // namespace qm
