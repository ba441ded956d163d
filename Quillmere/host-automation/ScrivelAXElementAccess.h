#pragma once
// The narrow read interface through which the editor and toolbar selectors see the host.
// Reads never throw and never write: failures come back as absent, missing or malformed,
// and the caller decides what that means. Nothing is cached.
#include "host-automation/DocumentTextRange.h"
#include "platform/Accessibility.h"
#include <QString>
#include <optional>
#include <vector>

namespace qm {

// Result of a range read: value, missing (failed or no value) or malformed (wrong type,
// or not valid ranges).
template <class T> using ScrivelAXAttribute = AxRead<T>;

class ScrivelAXElementAccess {
public:
    using Element = AxElement;
    virtual ~ScrivelAXElementAccess() = default;

    virtual bool isSameElement(const Element& a, const Element& b) const = 0;
    virtual std::optional<Element> parent(const Element& e) const = 0;
    virtual std::optional<std::vector<Element>> children(const Element& e) const = 0;
    virtual std::optional<QString> role(const Element& e) const = 0;
    virtual std::optional<QString> subrole(const Element& e) const = 0;
    // Absent is not false: callers decide how to read an unknown enabled state.
    virtual std::optional<bool> enabled(const Element& e) const = 0;
    virtual std::optional<QString> selectedText(const Element& e) const = 0;
    virtual std::optional<QString> fullDocument(const Element& e) const = 0;
    virtual ScrivelAXAttribute<DocumentTextRange> singularRange(const Element& e) const = 0;
    virtual ScrivelAXAttribute<std::vector<DocumentTextRange>> pluralRanges(const Element& e) const = 0;
    virtual bool canSetSingularRange(const Element& e) const = 0;
    virtual bool canSetPluralRanges(const Element& e) const = 0;
    virtual bool canSetSelectedText(const Element& e) const = 0;
};

// What the toolbar button selectors read beyond the editor selector: a control's label texts.
class ScrivelCanvasPasteAccess : public ScrivelAXElementAccess {
public:
    virtual std::optional<QString> title(const Element& e) const = 0;
    virtual std::optional<QString> description(const Element& e) const = 0;
    virtual std::optional<QString> help(const Element& e) const = 0;
};

}  // namespace qm
