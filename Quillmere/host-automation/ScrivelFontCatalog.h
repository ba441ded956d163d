#pragma once
// The font families that the host word processor ships. Built once by the application
// and passed to whoever needs it.
#include <QString>
#include <optional>
#include <vector>

namespace qm {

struct ScrivelFontOption {
    QString familyName;
    QString displayName;
    QString regularPostScriptName;
    bool operator==(const ScrivelFontOption&) const = default;
};

class ScrivelFontCatalog {
public:
    // The host maker's standard serif family, used when the catalogue offers nothing.
    static constexpr const char* standardSerifFamily = "HCR Batang";

    ScrivelFontCatalog() = default;   // empty: the host is not installed
    explicit ScrivelFontCatalog(std::vector<ScrivelFontOption> options) : m_options(std::move(options)) {}

    const std::vector<ScrivelFontOption>& options() const { return m_options; }
    bool contains(const QString& familyName) const;
    // First of the host's four standard families present, else the first option, else none.
    std::optional<QString> preferredDefaultFamilyName() const;

private:
    std::vector<ScrivelFontOption> m_options;
};

}  // namespace qm
