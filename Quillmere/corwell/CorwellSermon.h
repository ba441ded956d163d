#pragma once
// One sermon of the Corwell collection as its file holds it.
#include "corwell/CorwellSermonPage.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

struct CorwellSermon {
    int64_t number = 0;
    int64_t volume = 0;
    int64_t startPage = 0;
    int64_t endPage = 0;
    QString koreanTitle;
    std::optional<QString> englishTitle;
    std::optional<QString> scripture;
    std::vector<CorwellSermonPage> pages;
    std::optional<QString> scriptureText;
    std::optional<QString> introduction;
    std::optional<QString> readingText;
    bool operator==(const CorwellSermon&) const = default;
};

}  // namespace qm
