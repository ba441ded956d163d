#pragma once
// The font families the host can set text in: the only families the settings offer for the
// sermon font, with the name written into the host document (a family's Korean name where
// the font has one). A host that carries its fonts inside its own folder is scanned there
// (scan); on Linux the host uses the system's fonts through fontconfig, plus an optional
// folder of its own (installed). Building the catalogue registers the folder's files for this
// process. Built once at start-up; fonts added or removed later are seen after a restart.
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

    ScrivelFontCatalog() = default;  // empty: the host is not installed
    // Already read families, in their order.
    explicit ScrivelFontCatalog(std::vector<ScrivelFontOption> options,
                                ScrivelFontProfile profile = ScrivelFontProfile::linuxHost())
        : m_profile(std::move(profile)), m_options(std::move(options)) {}

    // One face of a font file as fontconfig reads it.
    struct FontFace {
        QString family;
        QString postScript;
        QString localizedFamily;  // empty when the font has no name in the wanted languages
    };

    // Finds the host, reads and registers its fonts (needs the GUI application).
    static ScrivelFontCatalog scan(const ScrivelFontProfile& profile);
    // Every family fontconfig offers, plus those of the host's own font folder (registered
    // for this process; none when empty or missing). Needs the GUI application.
    // The application entry builds the one catalogue of the run with it.
    static ScrivelFontCatalog installed(const ScrivelFontProfile& profile, const QString& hostFontFolder = {});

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
    // The options from faces met in this order (first face of a family fixes its place).
    static ScrivelFontCatalog fromFaces(const ScrivelFontProfile& profile, const std::vector<FontFace>& faces);
    static std::vector<FontFace> installedFaces(const QStringList& languages);
    static std::vector<FontFace> registerFolder(const QString& folder, const QStringList& languages);

private:
    const ScrivelFontOption* option(const QString& familyName) const;

    ScrivelFontProfile m_profile = ScrivelFontProfile::linuxHost();
    std::optional<QString> m_applicationPath;
    std::vector<ScrivelFontOption> m_options;
};

}  // namespace qm
