/*
 * Finds one of the host's own buttons by name, and gives nothing whenever the window does not have
 * exactly the expected shape. canvasToolbarButton first has the layout's function check the focus
 * and window and collect candidate elements, then filters these by position, role, enabled state
 * and label. The paste and copy selectors are thin wrappers around it. An absent result therefore
 * covers a wrong focus, an open sheet, a missing button and an ambiguous one alike.
 */
#include "host-automation/ScrivelCanvasButtons.h"
#include "foundation/Text.h"
#include "host-automation/ScrivelAXControlLabel.h"

namespace qm {

namespace {
bool hasRole(const ScrivelCanvasPasteAccess& access, const AxElement& e, const QString& role) {
    // A role that could not be read equals no role, so an unknown element fails the test.
    return access.role(e) == role;
}
}  // namespace

// Accepts two shapes: the canvas directly in the window, or in a split group that sits directly in
// the window. Both return the window's children, since that is where the buttons are looked for.
std::optional<std::vector<AxElement>> nativeCanvasWindowChildren(const ScrivelCanvasPasteAccess& access,
                                                                 const AxElement& focusedElement,
                                                                 const AxElement& focusedWindow) {
    if (!hasRole(access, focusedWindow, ax::role::Window)) return std::nullopt;
    if (access.subrole(focusedWindow) != ax::subrole::StandardWindow) return std::nullopt;
    if (!hasRole(access, focusedElement, ax::role::ScrollArea)) return std::nullopt;
    if (access.enabled(focusedElement) == false) return std::nullopt;  // unknown counts as enabled
    auto parent = access.parent(focusedElement);
    if (!parent) return std::nullopt;

    // An unreadable child list is treated as empty, which both shapes below then refuse.
    const auto windowChildren = access.children(focusedWindow).value_or(std::vector<AxElement>{});
    std::vector<AxElement> scrollAreas;
    for (const auto& c : windowChildren) {
        auto role = access.role(c);
        if (role == ax::role::Sheet) return std::nullopt;  // a sheet is open over the document
        if (role == ax::role::ScrollArea) scrollAreas.push_back(c);
    }

    if (access.isSameElement(*parent, focusedWindow)) {
        // With a second scroll area beside it, the focused one could not be told for certain to be
        // the document.
        if (scrollAreas.size() == 1 && access.isSameElement(scrollAreas.front(), focusedElement)) return windowChildren;
        return std::nullopt;
    }

    // Otherwise the canvas is the pane before the splitter of the window's split group.
    if (!scrollAreas.empty()) return std::nullopt;
    if (!hasRole(access, *parent, ax::role::SplitGroup)) return std::nullopt;
    // The link is checked both ways: the window must list the group as a child, and the group must
    // name the window as its parent.
    bool inWindow = false;
    for (const auto& c : windowChildren) inWindow = inWindow || access.isSameElement(c, *parent);
    if (!inWindow) return std::nullopt;
    auto grandparent = access.parent(*parent);
    if (!grandparent || !access.isSameElement(*grandparent, focusedWindow)) return std::nullopt;

    const auto panes = access.children(*parent).value_or(std::vector<AxElement>{});
    // Kept index for index with the panes, so each role is read once and the splitter's position
    // applies to both lists.
    std::vector<std::optional<QString>> roles;
    for (const auto& p : panes) roles.push_back(access.role(p));
    std::optional<size_t> splitter;
    for (size_t i = 0; i < roles.size(); ++i) {
        if (roles[i] == ax::role::Splitter) {
            if (splitter) return std::nullopt;  // two splitters
            splitter = i;
        }
        if (roles[i] == ax::role::Sheet) return std::nullopt;
    }
    if (!splitter) return std::nullopt;
    std::vector<AxElement> before;
    // For panes of scroll area, splitter, scroll area, the splitter is at 1 and only pane 0 is
    // collected. Focus in pane 2 is then refused, as are two scroll areas before the splitter.
    for (size_t i = 0; i < *splitter; ++i)
        if (roles[i] == ax::role::ScrollArea) before.push_back(panes[i]);
    if (before.size() != 1 || !access.isSameElement(before.front(), focusedElement)) return std::nullopt;

    const auto canvasChildren = access.children(focusedElement).value_or(std::vector<AxElement>{});
    // In the split shape the canvas must have children, and nothing but rulers and scroll bars. A
    // child of unknown role refuses it too.
    if (canvasChildren.empty()) return std::nullopt;
    for (const auto& c : canvasChildren) {
        auto role = access.role(c);
        if (role != ax::role::Ruler && role != ax::role::ScrollBar) return std::nullopt;
    }
    return windowChildren;
}

std::optional<std::vector<AxElement>> windowToolbarButtons(const ScrivelCanvasPasteAccess& access,
                                                           const AxElement& focusedElement,
                                                           const AxElement& focusedWindow) {
    if (!hasRole(access, focusedWindow, ax::role::Window)) return std::nullopt;
    if (access.subrole(focusedWindow) != ax::subrole::StandardWindow) return std::nullopt;
    if (!hasRole(access, focusedElement, ax::role::TextArea)) return std::nullopt;
    if (access.enabled(focusedElement) == false) return std::nullopt;
    std::vector<AxElement> buttons;
    for (const auto& c : access.children(focusedWindow).value_or(std::vector<AxElement>{})) {
        auto role = access.role(c);
        if (role == ax::role::Sheet) return std::nullopt;
        if (role != ax::role::Toolbar) continue;
        // Children are gathered whatever their role; canvasToolbarButton sorts out the buttons. A
        // window without a toolbar gives an empty list, not an absent one.
        for (const auto& b : access.children(c).value_or(std::vector<AxElement>{})) buttons.push_back(b);
    }
    return buttons;
}

std::optional<AxElement> canvasToolbarButton(const ScrivelCanvasPasteAccess& access, const AxElement& focusedElement,
                                             const AxElement& focusedWindow, const QString& name, bool requiresEnabled,
                                             ScrivelCanvasLayout layout) {
    if (layout == ScrivelCanvasLayout::none) return std::nullopt;
    const bool inToolbar = layout == ScrivelCanvasLayout::windowToolbar;
    auto windowChildren = inToolbar ? windowToolbarButtons(access, focusedElement, focusedWindow)
                                    : nativeCanvasWindowChildren(access, focusedElement, focusedWindow);
    if (!windowChildren) return std::nullopt;

    // Both sides are normalised because Hangul can be written composed or as separate letters,
    // which look the same but compare as different strings.
    const QString wanted = text::nfc(name);
    // With the name "복사하기", a label "복사하기(C)" qualifies, while "복사하기 C" does not.
    const QString withHint = wanted + u'(';
    std::optional<AxElement> found;
    for (const auto& x : *windowChildren) {
        // Directly in the window (or in its toolbar, for that layout): a button inside a
        // group is not the host's own.
        auto parent = access.parent(x);
        if (!parent) continue;
        if (inToolbar) {
            auto grandparent = access.parent(*parent);
            // The candidates came from the toolbar's child list; this confirms the same chain
            // upwards, from button to toolbar to window.
            if (!hasRole(access, *parent, ax::role::Toolbar) || !grandparent || !access.isSameElement(*grandparent, focusedWindow))
                continue;
        } else if (!access.isSameElement(*parent, focusedWindow)) {
            continue;
        }
        if (!hasRole(access, x, ax::role::Button)) continue;
        // Unlike the focused element, a button whose state is unknown does not count as enabled.
        if (requiresEnabled && access.enabled(x) != true) continue;
        const QString label =
            text::nfc(ScrivelAXControlLabel::resolve(access.title(x), access.description(x), access.help(x)));
        if (label != wanted && !label.startsWith(withHint)) continue;
        // Counted after the filters: of two buttons with the same name, one disabled, the enabled
        // one is found when enabled is required; otherwise both qualify and neither is returned.
        if (found) return std::nullopt;  // two buttons of that name
        found = x;
    }
    return found;
}

}  // namespace qm
