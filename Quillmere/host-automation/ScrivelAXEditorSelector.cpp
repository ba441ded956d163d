/*
 * Finds the one document editor around the focus. uniqueSnapshot first checks the path from the
 * focused element up to the window, then queues that element, its ancestors and its descendants,
 * and runs snapshot on them in turn. snapshot filters by role and enabled state, reads text and
 * ranges, picks a selection channel and checks that the document holds the selected text at that
 * range. A second candidate, or a node or depth limit that is hit, ends the search without a
 * result, because an answer from a partial search could not be called unique.
 */
#include "host-automation/ScrivelAXEditorSelector.h"

namespace qm {

namespace {

// True when p falls between the two halves of a surrogate pair.
bool splitsSurrogatePair(const QString& text, qsizetype p) {
    // The two ends of the text are never a split, and testing for them first keeps both reads in
    // bounds.
    return p > 0 && p < text.size() && text.at(p - 1).isHighSurrogate() && text.at(p).isLowSurrogate();
}

bool selectionIsProven(const std::optional<QString>& document, const std::optional<QString>& selected,
                       const std::optional<DocumentTextRange>& range) {
    if (!document || !selected || !range) return false;
    const int64_t total = document->size();
    const int64_t location = range->location;
    const int64_t length = range->length;
    // Comparing with total - location avoids a sum that could overflow: of 10 units, location 8
    // leaves 2, so length 3 is refused.
    if (location < 0 || length < 0 || location > total || length > total - location) return false;
    if (splitsSurrogatePair(*document, location) || splitsSurrogatePair(*document, location + length)) return false;
    // Unit for unit: the host must show exactly this text at exactly this range.
    return QStringView(*document).mid(location, length) == QStringView(*selected);
}

}  // namespace

bool ScrivelAXEditorSelector::contains(const std::vector<Element>& list, const Element& element) const {
    for (const auto& e : list)
        if (m_access.isSameElement(e, element)) return true;
    return false;
}

bool ScrivelAXEditorSelector::isRejectedAncestor(const Element& element) const {
    // An unknown role is no reason to reject.
    auto role = m_access.role(element);
    return role && (*role == ax::role::Toolbar || *role == ax::role::MenuBar || *role == ax::role::Menu);
}

bool ScrivelAXEditorSelector::isRejectedControl(const Element& element) const {
    auto role = m_access.role(element);
    if (role && (*role == ax::role::TextField || *role == ax::role::Window || *role == ax::role::Application))
        return true;
    auto subrole = m_access.subrole(element);
    if (subrole && *subrole == ax::subrole::SearchField) return true;
    return isRejectedAncestor(element);
}

bool ScrivelAXEditorSelector::focusPathIsEligible(const Element& start, const Element& focusedWindow,
                                                  const Rule& rejects) const {
    std::vector<Element> seen;
    Element current = start;
    int steps = 0;
    for (;;) {
        if (contains(seen, current)) return false;  // the parent chain loops
        // The window test comes before the rule, since isRejectedControl also rejects the window
        // role and would fail the path at its goal.
        if (m_access.isSameElement(current, focusedWindow)) return true;
        if (rejects(current)) return false;
        seen.push_back(current);
        auto parent = m_access.parent(current);
        // Allows m_maximumDepth moves upward: at 12 the window may be the twelfth parent, and a
        // thirteenth move is refused.
        if (steps >= m_maximumDepth) return false;
        ++steps;
        if (!parent) return false;
        current = *parent;
    }
}

std::optional<ScrivelAXEditorSnapshot> ScrivelAXEditorSelector::uniqueSnapshot(const Element& focusedElement,
                                                                               const Element& focusedWindow,
                                                                               ScrivelAXEditorPurpose purpose) const {
    if (!focusPathIsEligible(focusedElement, focusedWindow, [this](const Element& e) { return isRejectedControl(e); }))
        return std::nullopt;

    struct Entry {
        Element element;
        int depth;
        bool searchBelow;
    };
    std::vector<Entry> queue{{focusedElement, 0, true}};
    auto queued = [&](const Element& e) {
        for (const auto& entry : queue)
            if (m_access.isSameElement(entry.element, e)) return true;
        return false;
    };

    // Ancestors are examined on their own, never their other children.
    Element current = focusedElement;
    for (int steps = 0; !m_access.isSameElement(current, focusedWindow) && steps < m_maximumDepth;) {
        auto parent = m_access.parent(current);
        if (!parent) break;
        ++steps;
        if (!queued(*parent)) queue.push_back({*parent, 0, false});
        current = *parent;
    }

    std::vector<Element> examined;
    std::vector<ScrivelAXEditorSnapshot> candidates;
    for (size_t next = 0; next < queue.size(); ++next) {
        // One candidate already found does not help here, as entries are still waiting: with a
        // limit of 400, an entry left after the 400th examined element ends the search.
        if (int(examined.size()) >= m_maximumNodes) return std::nullopt;  // inconclusive
        // Copied, because pushing children below may reallocate the queue and would leave a
        // reference dangling.
        const Entry entry = queue[next];
        if (contains(examined, entry.element)) continue;
        examined.push_back(entry.element);

        if (auto snap = snapshot(entry.element, focusedWindow, purpose)) {
            bool known = false;
            for (const auto& c : candidates) known = known || m_access.isSameElement(c.element, snap->element);
            if (!known) {
                candidates.push_back(std::move(*snap));
                if (candidates.size() > 1) return std::nullopt;
            }
        }

        if (!entry.searchBelow) continue;
        auto kids = m_access.children(entry.element).value_or(std::vector<Element>{});
        // An element at the depth limit is still examined itself, but a child below it could be a
        // second editor, so having children makes the search inconclusive.
        if (entry.depth == m_maximumDepth) {
            if (!kids.empty()) return std::nullopt;  // inconclusive: the tree goes deeper
            continue;
        }
        for (const auto& child : kids) queue.push_back({child, entry.depth + 1, true});
    }
    if (candidates.size() == 1) return std::move(candidates.front());
    return std::nullopt;
}

std::optional<ScrivelAXEditorSnapshot> ScrivelAXEditorSelector::snapshot(const Element& element,
                                                                         const Element& focusedWindow,
                                                                         ScrivelAXEditorPurpose purpose) const {
    // Text fields and windows are tolerated as ancestors here; only the element itself must also
    // pass isRejectedControl below.
    if (!focusPathIsEligible(element, focusedWindow, [this](const Element& e) { return isRejectedAncestor(e); }))
        return std::nullopt;
    // An unknown enabled state is refused just like a disabled one.
    if (m_access.enabled(element) != true) return std::nullopt;
    if (isRejectedControl(element)) return std::nullopt;

    auto selected = m_access.selectedText(element);
    auto document = m_access.fullDocument(element);
    auto single = m_access.singularRange(element);
    auto plural = m_access.pluralRanges(element);

    if (single.isMalformed() || plural.isMalformed()) return std::nullopt;
    // An empty plural list is refused as well, even when a singular range was read.
    if (plural.hasValue() && plural->size() != 1) return std::nullopt;
    if (single.hasValue() && plural.hasValue() && !(*single == plural->front())) return std::nullopt;

    std::optional<DocumentTextRange> range;
    std::optional<ScrivelAXSelectionChannel> channel;
    bool writable = false;
    const bool singleSettable = single.hasValue() && m_access.canSetSingularRange(element);
    if (plural.hasValue()) {
        const bool pluralSettable = m_access.canSetPluralRanges(element);
        // With both ranges read, singular wins unless only the plural one can be written: both
        // settable or neither gives singular, while singular read-only and plural settable gives
        // plural.
        if (single.hasValue() && (singleSettable || !pluralSettable)) {
            channel = ScrivelAXSelectionChannel::singular;
            range = *single;
            writable = singleSettable;
        } else {
            channel = ScrivelAXSelectionChannel::plural;
            range = plural->front();
            writable = pluralSettable;
        }
    } else if (single.hasValue()) {
        channel = ScrivelAXSelectionChannel::singular;
        range = *single;
        writable = singleSettable;
    }

    bool editable = writable && m_access.canSetSelectedText(element);
    const bool proven = selectionIsProven(document, selected, range);

    switch (purpose) {
    case ScrivelAXEditorPurpose::currentCursorPaste:
    case ScrivelAXEditorPurpose::currentSelectionCopy:
        return std::nullopt;  // served by the toolbar buttons, never by an editor
    case ScrivelAXEditorPurpose::editableInsertion:
        if (!proven || !editable) return std::nullopt;
        break;
    case ScrivelAXEditorPurpose::readSelection:
        // For reading, an unproven text area is still returned but marked not editable; an element
        // with another role, or an unknown one, needs the proof.
        if (m_access.role(element) == ax::role::TextArea) {
            if (!proven) editable = false;
        } else if (!proven) {
            return std::nullopt;
        }
        break;
    }
    return ScrivelAXEditorSnapshot{element, document, selected, range, channel, editable};
}

}  // namespace qm
