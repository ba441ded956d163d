#include "host-automation/ScrivelWriteResult.h"

namespace qm {

QString rawValue(ScrivelWriteState state)
{
    switch (state) {
    case ScrivelWriteState::confirmed: return QStringLiteral("confirmed");
    case ScrivelWriteState::sentUnconfirmed: return QStringLiteral("sentUnconfirmed");
    case ScrivelWriteState::failed: return QStringLiteral("failed");
    }
    return {};
}

std::optional<ScrivelWriteState> scrivelWriteStateFromRawValue(const QString& raw)
{
    for (auto s : {ScrivelWriteState::confirmed, ScrivelWriteState::sentUnconfirmed, ScrivelWriteState::failed})
        if (raw == rawValue(s)) return s;
    return std::nullopt;
}

json::JsonValue toJson(ScrivelWriteState state) { return json::JsonValue::string(rawValue(state)); }

ScrivelWriteState scrivelWriteStateFromJson(const json::JsonNode& node)
{
    auto state = scrivelWriteStateFromRawValue(node.toString());
    if (!state) node.fail(QStringLiteral("unknown write state \"%1\"").arg(node.toString()));
    return *state;
}

}  // namespace qm
