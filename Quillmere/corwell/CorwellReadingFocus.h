#pragma once
// The text range the Corwell reader highlights and scrolls to (UTF-16).
#include <QtGlobal>

namespace qm {

struct CorwellReadingFocus {
    int sermonNumber = 0;
    int pageNumber = 0;
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const CorwellReadingFocus&) const = default;
};

}  // namespace qm
