#pragma once
// Identity of this build, configured by CMake.
#include "BuildConfig.h"

#include <QString>

namespace qm::BuildInfo {

inline QString bundleIdentifier() { return QStringLiteral(QM_BUNDLE_ID); }
inline QString version() { return QStringLiteral(QM_VERSION); }
inline QString buildNumber() { return QStringLiteral(QM_BUILD_NUMBER); }
// The church body named in the calendar's title before "교회력" (empty: none).
inline QString calendarDenomination() { return QString::fromUtf8(QM_CALENDAR_DENOMINATION); }

// The test build notice's developer name and contact number (empty unless the build sets them).
inline QString developerName() { return QString::fromUtf8(QM_DEVELOPER_NAME); }
inline QString developerContact() { return QString::fromUtf8(QM_DEVELOPER_CONTACT); }

}  // namespace qm::BuildInfo
