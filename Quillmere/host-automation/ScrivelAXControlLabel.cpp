#include "host-automation/ScrivelAXControlLabel.h"

namespace qm::ScrivelAXControlLabel {

QString resolve(const std::optional<QString>& title, const std::optional<QString>& description,
                const std::optional<QString>& help) {
    for (const auto* text : {&title, &description, &help}) {
        if (!*text) continue;
        // QChar::isSpace covers Unicode White_Space, line and paragraph separators included.
        QString trimmed = (*text)->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return {};
}

}  // namespace qm::ScrivelAXControlLabel
