#pragma once
// The host's own toolbar buttons "붙이기" (paste) and "복사하기" (copy), found only when the
// focus is on the document canvas: a scroll area in an ordinary document window, or the
// pane before the splitter of the window's split group. A host profile may place them
// differently (ScrivelCanvasLayout): in a toolbar of the window, the focus on a text area.
#include "host-automation/ScrivelAXElementAccess.h"
#include "host-automation/ScrivelHostProfile.h"

namespace qm {

// A toolbar's children when the focus is on an enabled text area of a standard window and
// that toolbar sits directly in the window (one list for all such toolbars), else absent.
std::optional<std::vector<AxElement>> windowToolbarButtons(const ScrivelCanvasPasteAccess& access,
                                                           const AxElement& focusedElement,
                                                           const AxElement& focusedWindow);

// The focused window's children when the focus is on the host's document canvas, else absent.
std::optional<std::vector<AxElement>> nativeCanvasWindowChildren(const ScrivelCanvasPasteAccess& access,
                                                                 const AxElement& focusedElement,
                                                                 const AxElement& focusedWindow);

// A button sitting directly in the window whose label is the name, or the name directly
// followed by "(" (a shortcut hint); exactly one must qualify.
std::optional<AxElement> canvasToolbarButton(const ScrivelCanvasPasteAccess& access, const AxElement& focusedElement,
                                             const AxElement& focusedWindow, const QString& name, bool requiresEnabled,
                                             ScrivelCanvasLayout layout = ScrivelCanvasLayout::documentWindow);

class ScrivelCanvasPasteSelector {
public:
    static inline const QString kButtonName = QStringLiteral("붙이기");
    explicit ScrivelCanvasPasteSelector(const ScrivelCanvasPasteAccess& access,
                                        ScrivelCanvasLayout layout = ScrivelCanvasLayout::documentWindow)
        : m_access(access), m_layout(layout) {
    }
    std::optional<AxElement> button(const AxElement& focusedElement, const AxElement& focusedWindow,
                                    bool requiresEnabled) const {
        return canvasToolbarButton(m_access, focusedElement, focusedWindow, kButtonName, requiresEnabled, m_layout);
    }

private:
    const ScrivelCanvasPasteAccess& m_access;
    ScrivelCanvasLayout m_layout;
};

class ScrivelCanvasCopySelector {
public:
    static inline const QString kButtonName = QStringLiteral("복사하기");
    explicit ScrivelCanvasCopySelector(const ScrivelCanvasPasteAccess& access,
                                       ScrivelCanvasLayout layout = ScrivelCanvasLayout::documentWindow)
        : m_access(access), m_layout(layout) {
    }
    // Copying needs an enabled button: a disabled one means nothing is selected.
    std::optional<AxElement> button(const AxElement& focusedElement, const AxElement& focusedWindow) const {
        return canvasToolbarButton(m_access, focusedElement, focusedWindow, kButtonName, true, m_layout);
    }

private:
    const ScrivelCanvasPasteAccess& m_access;
    ScrivelCanvasLayout m_layout;
};

}  // namespace qm
