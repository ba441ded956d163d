#pragma once
// The payload of an image block; the file is a pack asset at resourcePath.
#include "doctrine-core/DoctrineValueSupport.h"

#include <optional>

namespace doctrine {

struct ImageContent {
    QString resourcePath;  // relative to the root of the pack that carries the corpus
    QString alternativeText;
    std::optional<QString> caption;

    bool operator==(const ImageContent& o) const;
    static ImageContent fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const ImageContent& v, size_t seed = 0);

}  // namespace doctrine
