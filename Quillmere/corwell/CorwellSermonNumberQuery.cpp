/*
 * Accepts a query only if the whole trimmed text is a sermon number: "제 12 번" gives 12, while "12편
 * 설교" and "1234" give none.
 */
#include "corwell/CorwellSermonNumberQuery.h"
#include "corwell/CorwellText.h"
#include "foundation/Regex.h"

namespace qm {

std::optional<int64_t> CorwellSermonNumberQuery::parse(const QString& input) {
    static const text::Regex pattern(QStringLiteral(R"(^(?:설교\s*)?(?:제\s*)?([0-9]{1,3})\s*(?:번|편)?$)"));
    const QString t = corwell::trimmed(input);
    const auto m = pattern.firstMatch(t);
    if (!m || !m->groups.at(1)) return std::nullopt;
    return m->captured(t, 1).toLongLong();
}

}  // namespace qm
