#include "host-automation/ScrivelFontCatalog.h"

namespace qm {

bool ScrivelFontCatalog::contains(const QString& familyName) const {
    for (const auto& o : m_options)
        if (o.familyName == familyName) return true;
    return false;
}

std::optional<QString> ScrivelFontCatalog::preferredDefaultFamilyName() const {
    static const char* const preferred[] = {"HCR Batang", "함초롬바탕", "HCR Dotum", "함초롬돋움"};
    for (const char* name : preferred)
        if (contains(QString::fromUtf8(name))) return QString::fromUtf8(name);
    if (m_options.empty()) return std::nullopt;
    return m_options.front().familyName;
}

}  // namespace qm
