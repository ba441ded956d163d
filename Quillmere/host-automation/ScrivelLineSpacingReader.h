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

    static constexpr int kMaximumDepth = 10;    // the window is depth 0
    static constexpr int kMaximumVisits = 400;  // elements visited over the whole walk

    // The percent as the field shows it (160 for 160 %), within 50 ... 500; nullopt when
    // no field qualifies. Never fails loudly.
    static std::optional<double> currentPercent(Accessibility& accessibility, int64_t pid);

    // One sibling group tested on its own (exposed for tests).
    static std::optional<double> percentFromSiblingControls(Accessibility& accessibility,
                                                            const std::vector<AxElement>& siblings);

    // --- hosts that show no percent field: the text attribute at the insertion point ---
    // The line height of the editor's text at the UTF-16 index (or just before it, for a
    // caret at the end of the text), from the host's text attribute; nullopt when the host
    // gives none or gives no percent.
    static std::optional<double> percentAtInsertionPoint(Accessibility& accessibility, const AxElement& editor,
                                                         int64_t index, const QString& attribute);
    // "160%", " 115 % " or "1,5%" as a percent clamped to 50 ... 500; nullopt for anything
    // else, an absolute height ("0.5cm", "12pt") and zero included.
    static std::optional<double> percentFromTextAttribute(const QString& value);
};

}  // namespace qm
