#pragma once
// Whether a crosswalk's correspondence has been reviewed.
#include <QString>
#include <optional>

namespace doctrine {

enum class CrosswalkReviewStatus { reviewed,
                                   reviewRequired };

QString rawValue(CrosswalkReviewStatus s);
std::optional<CrosswalkReviewStatus> crosswalkReviewStatusFromRaw(const QString& raw);

}  // namespace doctrine
