#pragma once
// Where a prepared citation would land, as the host describes it to the user.
#include "doctrine-core/DoctrineValueSupport.h"

#include <optional>

namespace doctrine {

enum class CitationTargetKind { caretInsertion,
                                selectionReplacement };
QString rawValue(CitationTargetKind k);
std::optional<CitationTargetKind> citationTargetKindFromRaw(const QString& raw);

struct CitationTargetDescription {
    CitationTargetKind kind = CitationTargetKind::caretInsertion;
    QString documentDisplayName;
    QString displayDescription;
    std::optional<QString> selectedTextPreview;  // absent differs from empty

    bool operator==(const CitationTargetDescription& o) const;
    static CitationTargetDescription fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const CitationTargetDescription& v, size_t seed = 0);

}  // namespace doctrine
