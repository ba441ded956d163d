#pragma once
// Members of the app server's JSON objects as the client's readers take them, and the
// failure they raise; one copy for the files of the client (they share unity batches).
#include "ai/AIConnectionFailure.h"
#include "foundation/Json.h"

#include <QString>
#include <exception>
#include <optional>

namespace qm {

// The member named key; none when the value is not an object or has no such member.
inline const json::JsonValue* codexMember(const json::JsonValue& object, const char* key) {
    return object.type() == json::JsonType::Object ? object.find(QString::fromLatin1(key)) : nullptr;
}

// The string member named key; none when it is missing or not a string.
inline std::optional<QString> codexString(const json::JsonValue& object, const char* key) {
    const json::JsonValue* v = codexMember(object, key);
    if (v && v->type() == json::JsonType::String) return v->toString();
    return std::nullopt;
}

inline std::exception_ptr codexFailure(AIConnectionFailure::Case c) {
    return std::make_exception_ptr(AIConnectionFailure(c));
}

}  // namespace qm
