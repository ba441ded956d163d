/*
 * Converts write states to and from their stored names and turns a caught exception into the
 * user's message. Parsing goes through the same function that produces the names, so the two
 * directions cannot drift apart.
 */
#include "host-automation/ScrivelWriteResult.h"

#include "host-automation/HostName.h"

#include "host-automation/AutomationError.h"
#include "host-automation/ScrivelInsertionError.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

QString rawValue(ScrivelWriteState state) {
    switch (state) {
    case ScrivelWriteState::confirmed: return QStringLiteral("confirmed");
    case ScrivelWriteState::sentUnconfirmed: return QStringLiteral("sentUnconfirmed");
    case ScrivelWriteState::failed: return QStringLiteral("failed");
    }
    return {};
}

std::optional<ScrivelWriteState> scrivelWriteStateFromRawValue(const QString& raw) {
    // A new state must be added to this list as well as to the switch in rawValue, or its name
    // would be written but not read back.
    for (auto s : {ScrivelWriteState::confirmed, ScrivelWriteState::sentUnconfirmed, ScrivelWriteState::failed})
        if (raw == rawValue(s)) return s;
    return std::nullopt;
}

json::JsonValue toJson(ScrivelWriteState state) { return json::JsonValue::string(rawValue(state)); }

ScrivelWriteState scrivelWriteStateFromJson(const json::JsonNode& node) {
    auto state = scrivelWriteStateFromRawValue(node.toString());
    // fail has to leave by throwing, since the empty optional would otherwise be dereferenced
    // next.
    if (!state) node.fail(QStringLiteral("unknown write state \"%1\"").arg(node.toString()));
    return *state;
}

QString insertionFailureMessage(std::exception_ptr error) {
    // Rethrowing is how the stored exception's type is recovered, so the pointer must not be null.
    // A new exception type with its own message needs a handler before the catch-all, which would
    // otherwise give it the general text.
    try {
        std::rethrow_exception(error);
    } catch (const ScrivelInsertionFailure& failure) {
        return failure.message();
    } catch (const AutomationFailure& failure) {
        return failure.message();
    } catch (const RichPasteboardPayload::DecodeError& failure) {
        return failure.message();
    } catch (const OperationCancelled&) {
        return OperationCancelled::message();
    } catch (...) {
        return QStringLiteral("%1 작업 중 알 수 없는 문제가 생겨 중단했습니다.").arg(hostName());
    }
}

}  // namespace qm
