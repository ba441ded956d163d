#pragma once
// One hit of the literal or the meaning search.
#include "corwell/CorwellSearchContext.h"
#include "foundation/Text.h"
#include <QString>
#include <cstdint>
#include <optional>

namespace qm {

struct CorwellSearchResult {
    int64_t sermonNumber = 0;
    int64_t volume = 0;
    std::optional<int64_t> page;  // the literal search always sets it
    QString koreanTitle;
    std::optional<QString> englishTitle;
    std::optional<QString> scripture;
    QString snippet;  // at most 240 characters and the ellipses
    int64_t score = 0;
    std::optional<CorwellSearchContext> context;   // the sentence chosen for quotation
    std::optional<text::Utf16Range> readingRange;  // in the sermon's fullText; the meaning search sets it

    // "<sermon>-<page or 0>-<range location or -1>", e.g. "12-103--1".
    QString id() const {
        return QString::number(sermonNumber) + u'-' + QString::number(page.value_or(0)) + u'-' +
               QString::number(readingRange ? readingRange->location : -1);
    }
    bool operator==(const CorwellSearchResult&) const = default;
};

}  // namespace qm
