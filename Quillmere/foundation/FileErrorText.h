#pragma once
// The reason of a system error number in Korean, for the sentences the status line shows.
#include <QString>

namespace qm::files {

QString koreanReason(int errnoValue);
// The same for a file the application keeps itself (no file was chosen by the user): a pipe or
// device at its name is said without asking to choose another file.
QString koreanStorageReason(int errnoValue);

}  // namespace qm::files
