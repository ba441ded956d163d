#pragma once
// The outcome of one write into the host, which callers turn into their status text.
#include "foundation/Json.h"
#include "foundation/Text.h"
#include <QHashFunctions>
#include <QString>
#include <exception>
#include <optional>

namespace qm {

enum class ScrivelWriteState { confirmed,
                               sentUnconfirmed,
                               failed };

// The raw values are the case names; anything else (also another letter case) is none.
QString rawValue(ScrivelWriteState state);
std::optional<ScrivelWriteState> scrivelWriteStateFromRawValue(const QString& raw);
json::JsonValue toJson(ScrivelWriteState state);
ScrivelWriteState scrivelWriteStateFromJson(const json::JsonNode& node);

inline size_t qHash(ScrivelWriteState state, size_t seed = 0) noexcept { return qHash(rawValue(state), seed); }

struct ScrivelWriteResult {
    ScrivelWriteState state = ScrivelWriteState::failed;
    QString message;
    // Where the written text now lies (UTF-16), when the operation knows it.
    std::optional<text::Utf16Range> resultingRange;

    bool operator==(const ScrivelWriteResult&) const = default;
};

// The user's text for a failure of a write: the host's, the insertion's or the payload's own
// message, the cancellation's, or a general one for anything else.
QString insertionFailureMessage(std::exception_ptr error);

}  // namespace qm
