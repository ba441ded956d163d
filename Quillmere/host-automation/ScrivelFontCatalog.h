#pragma once
// The font families the host application carries in its own folder: the only families the
// settings offer for the sermon font, with the name written into the host document. Building
// the catalogue registers every one of those files for this process. Built once per
// process (shared()); fonts added or removed later are seen after a restart.
#include "host-automation/ScrivelFontOption.h"
#include "host-automation/ScrivelFontProfile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ScrivelFontCatalog {
public:
    // The host maker's standard serif family, used when the catalogue offers nothing.
    static constexpr const char* standardSerifFamily = "HCR Batang";

    ScrivelFontCatalog() = default;   // empty: the host is not installed
    // Already read families, in their order.
    explicit ScrivelFontCatalog(std::vector<ScrivelFontOption> options,
                                ScrivelFontProfile profile = ScrivelFontProfile::linuxHost())
        : m_profile(std::move(profile)), m_options(std::move(options)) {}

    // Finds the host, reads and registers its fonts (needs the GUI application).
    static ScrivelFontCatalog scan(const ScrivelFontProfile& profile);
    // The Linux host's catalogue, scanned on first use (thread-safe) and kept for the process.
    static std::shared_ptr<const ScrivelFontCatalog> shared();

    const std::vector<ScrivelFontOption>& options() const { return m_options; }
    const std::optional<QString>& scwApplicationPath() const { return m_applicationPath; }

    bool contains(const QString& familyName) const;
    std::optional<QString> preferredDefaultFamilyName() const;
    // The display name of the family: the font name the rich-text writers put into the document.
    std::optional<QString> scwFontName(const QString& familyName) const;

    // --- construction steps ---
    static std::optional<QString> findSCWApplication(const ScrivelFontProfile& profile);
    // Font files below the folder (subfolders included, hidden entries skipped), in the
    // file browser's order of their full paths.
    static QStringList fontFiles(const QString& folder);
    static QString displayName(const QString& familyName, const ScrivelFontProfile& profile);
    static QString preferredRegularName(const QStringList& postScriptNames, const QString& familyName);
    // Lower is more regular.
    static int regularScore(const QString& postScriptName, const QString& familyName);
    static int sortPriority(const QString& familyName, const ScrivelFontProfile& profile);

private:
    const ScrivelFontOption* option(const QString& familyName) const;

    ScrivelFontProfile m_profile = ScrivelFontProfile::linuxHost();
    std::optional<QString> m_applicationPath;
    std::vector<ScrivelFontOption> m_options;
};

}  // namespace qm
