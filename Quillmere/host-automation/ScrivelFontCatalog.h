#pragma once
// The font families the host application carries in its own folder: the only families the
// settings offer for the sermon font, with the name written into the host document. Building
// the catalogue registers every one of those files for this process. Built once per
// process (shared()); fonts added or removed later are seen after a restart.
#include "host-automation/ScrivelFontOption.h"
#include "host-automation/ScrivelFontProfile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm {

class ScrivelFontCatalog {
public:
    // Finds the host, reads and registers its fonts (needs the GUI application).
    explicit ScrivelFontCatalog(const ScrivelFontProfile& profile);

    // The Linux host's catalogue, built on first use (thread-safe) and kept.
    static const ScrivelFontCatalog& shared();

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

    ScrivelFontProfile m_profile;
    std::optional<QString> m_applicationPath;
    std::vector<ScrivelFontOption> m_options;
};

}  // namespace qm
