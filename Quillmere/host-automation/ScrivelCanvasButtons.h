#pragma once
// The host's own toolbar buttons "붙이기" (paste) and "복사하기" (copy), found only when the
// focus is on the document canvas: a scroll area in an ordinary document window, or the
// pane before the splitter of the window's split group.
#include "host-automation/ScrivelAXElementAccess.h"

namespace qm {

// The focused window's children when the focus is on the host's document canvas, else absent.
std::optional<std::vector<AxElement>> nativeCanvasWindowChildren(const ScrivelCanvasPasteAccess& access,
                                                                 const AxElement& focusedElement,
                                                                 const AxElement& focusedWindow);

// A button sitting directly in the window whose label is the name, or the name directly
// followed by "(" (a shortcut hint); exactly one must qualify.
std::optional<AxElement> canvasToolbarButton(const ScrivelCanvasPasteAccess& access, const AxElement& focusedElement,
                                             const AxElement& focusedWindow, const QString& name, bool requiresEnabled);

class ScrivelCanvasPasteSelector {
public:
    static inline const QString kButtonName = QStringLiteral("붙이기");
    explicit ScrivelCanvasPasteSelector(const ScrivelCanvasPasteAccess& access) : m_access(access) {}
    std::optional<AxElement> button(const AxElement& focusedElement, const AxElement& focusedWindow,
                                    bool requiresEnabled) const
    {
        return canvasToolbarButton(m_access, focusedElement, focusedWindow, kButtonName, requiresEnabled);
    }

private:
    const ScrivelCanvasPasteAccess& m_access;
};

class ScrivelCanvasCopySelector {
public:
    static inline const QString kButtonName = QStringLiteral("복사하기");
    explicit ScrivelCanvasCopySelector(const ScrivelCanvasPasteAccess& access) : m_access(access) {}
    // Copying needs an enabled button: a disabled one means nothing is selected.
    std::optional<AxElement> button(const AxElement& focusedElement, const AxElement& focusedWindow) const
    {
        return canvasToolbarButton(m_access, focusedElement, focusedWindow, kButtonName, true);
    }

private:
    const ScrivelCanvasPasteAccess& m_access;
};

}  // namespace qm
