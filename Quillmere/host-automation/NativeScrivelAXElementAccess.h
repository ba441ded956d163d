#pragma once
// Element access over the platform Accessibility client. Holds no state of its own; roles,
// subroles and parents may come from the running operation's read cache when one is given.
#include "host-automation/ScrivelAXElementAccess.h"
#include "host-automation/ScrivelAXReadCache.h"

namespace qm {

class NativeScrivelAXElementAccess : public ScrivelCanvasPasteAccess {
public:
    // The whole-text read through "AXStringForRange" asks for at most this many units.
    static constexpr int64_t kMaximumRangedDocumentLength = 4'000'000;

    explicit NativeScrivelAXElementAccess(Accessibility& accessibility, ScrivelAXReadCache* cache = nullptr)
        : m_ax(accessibility), m_cache(cache) {
    }

    bool isSameElement(const Element& a, const Element& b) const override;
    std::optional<Element> parent(const Element& e) const override;
    std::optional<std::vector<Element>> children(const Element& e) const override;
    std::optional<QString> role(const Element& e) const override;
    std::optional<QString> subrole(const Element& e) const override;
    std::optional<bool> enabled(const Element& e) const override;
    std::optional<QString> selectedText(const Element& e) const override;
    std::optional<QString> fullDocument(const Element& e) const override;
    ScrivelAXAttribute<DocumentTextRange> singularRange(const Element& e) const override;
    ScrivelAXAttribute<std::vector<DocumentTextRange>> pluralRanges(const Element& e) const override;
    bool canSetSingularRange(const Element& e) const override;
    bool canSetPluralRanges(const Element& e) const override;
    bool canSetSelectedText(const Element& e) const override;
    std::optional<QString> title(const Element& e) const override;
    std::optional<QString> description(const Element& e) const override;
    std::optional<QString> help(const Element& e) const override;

private:
    std::optional<QString> string(const Element& e, const QString& name) const;
    bool settable(const Element& e, const QString& name) const;

    Accessibility& m_ax;
    ScrivelAXReadCache* m_cache;
};

}  // namespace qm
