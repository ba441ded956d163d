#pragma once
// Every failure of a citation host: a code for the program and a message the host wrote for the user.
#include "doctrine-core/DoctrineValueSupport.h"

#include <optional>

namespace doctrine {

struct CitationHostFailure {
    enum class Code {
        busy,
        noEditableDocument,
        contextChanged,
        payloadChanged,
        permissionDenied,
        hostUnavailable,
        cancelled,
        copyFailed,
        unknown
    };
    Code code = Code::unknown;
    QString message;

    bool operator==(const CitationHostFailure& o) const { return code == o.code && message == o.message; }
    static CitationHostFailure fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const CitationHostFailure& v, size_t seed = 0);

QString rawValue(CitationHostFailure::Code c);
std::optional<CitationHostFailure::Code> citationHostFailureCodeFromRaw(const QString& raw);

}  // namespace doctrine
