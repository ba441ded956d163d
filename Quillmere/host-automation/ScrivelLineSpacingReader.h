#pragma once
// Reads the line-spacing percent the host's formatting toolbar shows for the paragraph at
// the cursor. The field is recognised by its shape and the words around it: a text field
// holding 50 to 500, followed closely by a "%" label, a pop-up button and a stepper, among
// siblings that name line spacing or a margin and not zoom.
//
// Synchronous and free of main-thread state: the walk makes up to a few thousand
// accessibility calls and is meant to run off the main thread.
#include "platform/Accessibility.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

class ScrivelLineSpacingReader {
public:
    ScrivelLineSpacingReader() = delete;

    static constexpr int kMaximumDepth = 10;      // the window is depth 0
    static constexpr int kMaximumVisits = 400;    // elements visited over the whole walk

    // The percent as the field shows it (160 for 160 %), within 50 ... 500; nullopt when
    // no field qualifies. Never fails loudly.
    static std::optional<double> currentPercent(Accessibility& accessibility, int64_t pid);

    // One sibling group tested on its own (exposed for tests).
    static std::optional<double> percentFromSiblingControls(Accessibility& accessibility,
                                                            const std::vector<AxElement>& siblings);
};

}  // namespace qm
