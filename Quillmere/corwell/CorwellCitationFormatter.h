#pragma once
// The bracketed source reference appended to quotations and insertable on its own.
#include "corwell/CorwellCitationPreferences.h"
#include <QString>
#include <cstdint>
#include <optional>

namespace qm {

struct CorwellSermon;

struct CorwellCitationFormatter {
    CorwellCitationFormatter() = delete;
    // "[코웰설교 12번 <기도의 응답(야고보서 5장 16절)>, 2권 103쪽]" and its shorter forms;
    // without a page the sermon's page range stands in its place.
    static QString citation(const CorwellSermon& sermon, std::optional<int64_t> page,
                            const CorwellCitationPreferences& preferences);
    // The title a citation shows in the given language.
    static QString title(const CorwellSermon& sermon, CorwellTitleLanguage language);
};

}  // namespace qm
