#pragma once
// One block of a unit: a piece of text, a table or an image. Reading does not apply the
// payload rule (which optional fields a kind needs); the corpus validator does.
#include "doctrine-core/ContentBlockKind.h"
#include "doctrine-core/ImageContent.h"
#include "doctrine-core/SourcePosition.h"
#include "doctrine-core/StableDoctrineIdentifier.h"
#include "doctrine-core/TableContent.h"

#include <optional>

namespace doctrine {

struct ContentBlock {
    ContentBlockID id;  // unique across the whole corpus
    ContentBlockKind kind = ContentBlockKind::paragraph;
    std::optional<QString> rawText;  // exactly as in the source; search offsets count in it
    std::optional<TableContent> table;
    std::optional<ImageContent> image;
    SourcePosition sourcePosition;

    // Whether the present payloads fit the kind; an empty rawText counts as present.
    bool payloadFitsKind() const;

    bool operator==(const ContentBlock& o) const;
    static ContentBlock fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const ContentBlock& v, size_t seed = 0);

}  // namespace doctrine
