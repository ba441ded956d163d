#pragma once
// The sentences every area's error wording falls back on, written once: what the status line
// says for a failure no describer knows, and for memory that ran out.
#include <QString>

namespace qm {

inline QString unknownErrorText() { return QStringLiteral("알 수 없는 오류가 발생했습니다."); }
inline QString outOfMemoryText() { return QStringLiteral("메모리가 부족합니다."); }

}  // namespace qm
