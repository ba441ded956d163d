#pragma once
// One sermon of the Corwell collection, as far as the model holds it.
#include <QString>

namespace qm {

struct CorwellSermon {
    int number = 0;
    QString koreanTitle;
    QString englishTitle;
    QString readingText;
    bool operator==(const CorwellSermon&) const = default;
};

}  // namespace qm
