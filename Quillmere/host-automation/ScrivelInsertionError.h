#pragma once
// Failures of preparing pasteboard content and of the insertion transaction.
#include <QHashFunctions>
#include <QString>

namespace qm {

enum class ScrivelInsertionError { unavailableContext, expiredToken, clipboardFailed, unresolvedFormatting };

// The Korean text each failure reports to the user.
QString localizedDescription(ScrivelInsertionError error);

inline size_t qHash(ScrivelInsertionError e, size_t seed = 0) noexcept { return ::qHash(int(e), seed); }

}  // namespace qm
