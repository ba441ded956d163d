/*
 * Answers the selectors' questions about an element by asking the Accessibility client for named
 * attributes and turning failed reads into absent, missing or malformed results. Role, subrole and
 * parent go through the read cache first when there is one, and fresh answers are handed back to
 * it. Text, children, enabled state, ranges and settability are asked of the host on each call,
 * since they may change while an operation runs.
 */
#include "host-automation/NativeScrivelAXElementAccess.h"
#include "host-automation/ScrivelAXRangeDecoder.h"

namespace qm {

bool NativeScrivelAXElementAccess::isSameElement(const Element& a, const Element& b) const {
    return m_ax.isSameElement(a, b);
}

// The cache gives nothing both for an unknown parent and while it is closed, so either way the
// host is asked; an absent answer passed to storeParent is not kept.
std::optional<AxElement> NativeScrivelAXElementAccess::parent(const Element& e) const {
    if (m_cache)
        if (auto known = m_cache->parent(e)) return known;
    auto parent = m_ax.elementAttribute(e, ax::attr::Parent).optional();
    if (m_cache) m_cache->storeParent(e, parent);
    return parent;
}

std::optional<std::vector<AxElement>> NativeScrivelAXElementAccess::children(const Element& e) const {
    return m_ax.elementListAttribute(e, ax::attr::Children).optional();
}

std::optional<QString> NativeScrivelAXElementAccess::string(const Element& e, const QString& name) const {
    return m_ax.stringAttribute(e, name).optional();
}

std::optional<QString> NativeScrivelAXElementAccess::role(const Element& e) const {
    if (m_cache)
        if (auto known = m_cache->role(e)) return known;
    auto role = string(e, ax::attr::Role);
    if (m_cache) m_cache->storeRole(e, role);
    return role;
}

std::optional<QString> NativeScrivelAXElementAccess::subrole(const Element& e) const {
    if (m_cache)
        if (auto known = m_cache->subrole(e)) return known;
    auto subrole = string(e, ax::attr::Subrole);
    if (m_cache) m_cache->storeSubrole(e, subrole);
    return subrole;
}
std::optional<QString> NativeScrivelAXElementAccess::selectedText(const Element& e) const {
    return string(e, ax::attr::SelectedText);
}
std::optional<QString> NativeScrivelAXElementAccess::title(const Element& e) const { return string(e, ax::attr::Title); }
std::optional<QString> NativeScrivelAXElementAccess::description(const Element& e) const {
    return string(e, ax::attr::Description);
}
std::optional<QString> NativeScrivelAXElementAccess::help(const Element& e) const { return string(e, ax::attr::Help); }

std::optional<bool> NativeScrivelAXElementAccess::enabled(const Element& e) const {
    return m_ax.boolAttribute(e, ax::attr::Enabled).optional();
}

// Tries the plain value first and falls back to a ranged read of the whole text for elements that
// give no string value.
std::optional<QString> NativeScrivelAXElementAccess::fullDocument(const Element& e) const {
    if (auto value = string(e, ax::attr::Value)) return value;  // unbounded: callers check lengths

    // Only a whole count within the bound is trusted to size the ranged read.
    auto count = m_ax.attribute(e, ax::attr::NumberOfCharacters);
    if (!count || count->kind() != AxValue::Kind::Integer) return std::nullopt;
    const int64_t n = count->toInteger();
    if (n < 0 || n > kMaximumRangedDocumentLength) return std::nullopt;

    auto text = m_ax.parameterizedAttribute(e, ax::param::StringForRange, AxValue::range(0, n));
    // The text must have as many UTF-16 units as were asked for: a count of 10 answered with 9
    // units gives no document, since selection offsets checked against a shortened text would
    // prove nothing.
    if (!text || text->kind() != AxValue::Kind::String || text->toString().size() != n) return std::nullopt;
    return text->toString();
}

ScrivelAXAttribute<DocumentTextRange> NativeScrivelAXElementAccess::singularRange(const Element& e) const {
    using Result = ScrivelAXAttribute<DocumentTextRange>;
    auto value = m_ax.attribute(e, ax::attr::SelectedTextRange);
    // Missing lets the editor selector go on with the plural ranges alone, while a value that does
    // not decode is malformed and makes it refuse the element.
    if (!value) return Result::missing();
    auto range = ScrivelAXRangeDecoder::range(*value);
    return range ? Result::value(*range) : Result::malformed();
}

ScrivelAXAttribute<std::vector<DocumentTextRange>> NativeScrivelAXElementAccess::pluralRanges(const Element& e) const {
    return ScrivelAXRangeDecoder::plural(m_ax.attribute(e, ax::attr::SelectedTextRanges));
}

bool NativeScrivelAXElementAccess::settable(const Element& e, const QString& name) const {
    // A failed query counts as not settable, so an element is taken as writable only on a clear
    // yes.
    return m_ax.isAttributeSettable(e, name).value_or(false);
}

bool NativeScrivelAXElementAccess::canSetSingularRange(const Element& e) const {
    return settable(e, ax::attr::SelectedTextRange);
}
bool NativeScrivelAXElementAccess::canSetPluralRanges(const Element& e) const {
    return settable(e, ax::attr::SelectedTextRanges);
}
bool NativeScrivelAXElementAccess::canSetSelectedText(const Element& e) const {
    return settable(e, ax::attr::SelectedText);
}

}  // namespace qm
