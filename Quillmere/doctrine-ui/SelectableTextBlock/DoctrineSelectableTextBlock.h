#pragma once
// What one block of doctrine text shows and whom it tells about scrolling: the value a
// DoctrineSelectableTextView is updated with. A missing callback does nothing.
#include "doctrine-core/StableDoctrineIdentifier.h"
#include "doctrine-core/TextOffsetRange.h"
#include "doctrine-ui/DoctrineReaderScrollRequest.h"
#include "doctrine-ui/DoctrineVisibleTextPosition.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace doctrine {

struct DoctrineSelectableTextBlock {
    QString text;  // the block's raw text, shown verbatim; offsets are QString positions
    double size = 15;
    bool semibold = false;
    std::optional<TextOffsetRange> highlight;
    EditionID editionID;
    ContentUnitID unitID;
    ContentBlockID blockID;
    int64_t contentGeneration = 0;
    std::optional<DoctrineReaderScrollRequest> scrollRequest;

    std::function<void(const DoctrineVisibleTextPosition&)> onVisiblePosition;
    std::function<void(int64_t generation)> onScrollWillApply;
    std::function<void(int64_t generation)> onScrollApplied;
    std::function<void(int64_t generation)> onScrollInterrupted;
    std::function<void(int64_t generation)> onScrollAttemptFailed;
};

}  // namespace doctrine
