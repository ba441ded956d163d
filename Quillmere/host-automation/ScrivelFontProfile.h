#pragma once
// Where the host application keeps its own fonts and how its families are named, shown
// and ordered. The structure of the rules is fixed; every name here is configuration of
// the host integration on this desktop.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace qm {

struct ScrivelFontProfile {
    // Looked up as "<id>.desktop" in the applications folders; its Path= is the host's folder.
    QString desktopEntryId;
    // The host's standard install location, used when no desktop entry names one.
    QString installPath;
    // The font folder below the host's folder.
    QString fontFolder;

    // Family name (Latin) → the Korean name shown and written into the host document.
    std::vector<std::pair<QString, QString>> displayNames;

    // The sort priority rows: the maker's serif (0) and sans-serif (1) families, its font
    // series abbreviation followed by a space (2), the maker's prefixes (3: its Korean and
    // Latin names, and the first word of a family followed by a space) and a fourth prefix (4).
    QString serifFamily;
    QString sansSerifFamily;
    QString seriesPrefix;
    QStringList makerPrefixes;
    QString fourthPrefix;

    // Tried in order for the default sermon font.
    QStringList preferredDefaultFamilies;

    // A family's localised name is taken in the first of these languages the font has.
    QStringList localizedNameLanguages = {QStringLiteral("ko")};

    // The host's naming and ordering rules on Linux (and where an Orvane Office SCW install
    // keeps its own fonts, for a host that carries them).
    static ScrivelFontProfile linuxHost();
};

}  // namespace qm
