#pragma once
// The state of a data source: not loaded, loading, ready with its summary, or unavailable
// with the reason of the last failed load.
#include "doctrine-core/DoctrineDataPackSummary.h"
#include "doctrine-core/DoctrineDataSourceError.h"

#include <optional>

namespace doctrine {

struct DoctrineDataLoadState {
    enum class Kind { notLoaded,
                      loading,
                      ready,
                      unavailable };

    Kind kind = Kind::notLoaded;
    std::optional<DoctrineDataPackSummary> summary;  // ready only
    std::optional<DoctrineDataSourceError> error;    // unavailable only

    static DoctrineDataLoadState notLoaded() { return {}; }
    static DoctrineDataLoadState loading() { return {Kind::loading, std::nullopt, std::nullopt}; }
    static DoctrineDataLoadState ready(DoctrineDataPackSummary s) { return {Kind::ready, std::move(s), std::nullopt}; }
    static DoctrineDataLoadState unavailable(DoctrineDataSourceError e) { return {Kind::unavailable, std::nullopt, std::move(e)}; }

    bool operator==(const DoctrineDataLoadState& o) const {
        return kind == o.kind && summary == o.summary && error == o.error;
    }
};

}  // namespace doctrine
