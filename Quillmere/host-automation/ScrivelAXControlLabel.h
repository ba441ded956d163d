#pragma once
// A control's visible label: the first of title, description and help that is not blank.
#include <QString>
#include <optional>

namespace qm::ScrivelAXControlLabel {

// Each present text is trimmed of white space and line breaks; the first non-empty one
// wins, else the empty string.
QString resolve(const std::optional<QString>& title, const std::optional<QString>& description,
                const std::optional<QString>& help);

}  // namespace qm::ScrivelAXControlLabel
