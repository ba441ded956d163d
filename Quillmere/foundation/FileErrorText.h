#pragma once
// The reason of a system error number in Korean, for the sentences the status line shows.
#include <QString>

namespace qm::files {

QString koreanReason(int errnoValue);

}  // namespace qm::files
