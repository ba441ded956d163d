#include "host-automation/ScrivelHostProfile.h"

namespace qm {

QStringList ScrivelHostProfile::applicationNames() const
{
    return {QStringLiteral("스크리벨"), QStringLiteral("scw"), applicationName.toLower(), productName.toLower()};
}

bool ScrivelHostProfile::recognises(const RunningApp& app, int64_t ownPid) const
{
    if (app.pid <= 0 || app.pid == ownPid || app.identifier.isEmpty()) return false;
    const QString identifier = app.identifier.toLower();
    const bool qualifies = identifier == bundleIdentifier.toLower()
        || (identifier.startsWith(identifierPrefix.toLower()) && applicationNames().contains(app.localizedName.toLower()));
    return qualifies && !app.isTerminated;
}

}  // namespace qm
