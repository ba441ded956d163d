#pragma once
// Finds the host's document editor from its focused element and focused window, and is
// sure of it: a result comes back only when exactly one element qualifies. Pasting into a
// search box or a toolbar field instead of the document would be a silent error.
#include "host-automation/ScrivelAXElementAccess.h"
#include <functional>

namespace qm {

enum class ScrivelAXEditorPurpose { readSelection,
                                    editableInsertion,
                                    currentCursorPaste,
                                    currentSelectionCopy };

// Through which attribute the selection is read and later written: "AXSelectedTextRange",
// or "AXSelectedTextRanges" holding exactly one range.
enum class ScrivelAXSelectionChannel { singular,
                                       plural };

struct ScrivelAXEditorSnapshot {
    AxElement element;
    std::optional<QString> document;
    std::optional<QString> selectedText;
    std::optional<DocumentTextRange> selectionRange;
    std::optional<ScrivelAXSelectionChannel> selectionChannel;  // absent when no range was read
    bool isEditable = false;                                    // range and selected text writable, and the selection proven
};

class ScrivelAXEditorSelector {
public:
    using Element = AxElement;
    static constexpr int kHostMaximumDepth = 12;
    static constexpr int kHostMaximumNodes = 400;

    explicit ScrivelAXEditorSelector(const ScrivelAXElementAccess& access, int maximumDepth = kHostMaximumDepth,
                                     int maximumNodes = kHostMaximumNodes)
        : m_access(access), m_maximumDepth(maximumDepth), m_maximumNodes(maximumNodes) {
    }

    // The one editor for the purpose, or absent when none, several, or the search hit its limits.
    std::optional<ScrivelAXEditorSnapshot> uniqueSnapshot(const Element& focusedElement, const Element& focusedWindow,
                                                          ScrivelAXEditorPurpose purpose) const;

    // Steps of the search, public so their rules can be checked one by one.
    std::optional<ScrivelAXEditorSnapshot> snapshot(const Element& element, const Element& focusedWindow,
                                                    ScrivelAXEditorPurpose purpose) const;
    using Rule = std::function<bool(const Element&)>;
    bool focusPathIsEligible(const Element& start, const Element& focusedWindow, const Rule& rejects) const;
    bool isRejectedAncestor(const Element& element) const;
    bool isRejectedControl(const Element& element) const;

private:
    bool contains(const std::vector<Element>& list, const Element& element) const;

    const ScrivelAXElementAccess& m_access;
    int m_maximumDepth;
    int m_maximumNodes;
};

}  // namespace qm
