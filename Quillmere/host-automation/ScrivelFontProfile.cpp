/*
 * Fills in the font locations, names and ordering rules for the host on Linux. ScrivelFontCatalog
 * uses the paths to find the host's fonts, the name table to label families, and the family names
 * and prefixes to rank them.
 */
#include "host-automation/ScrivelFontProfile.h"

#include "host-automation/ScrivelHostProfile.h"

namespace qm {

ScrivelFontProfile ScrivelFontProfile::linuxHost() {
    ScrivelFontProfile p;
    p.desktopEntryId = ScrivelHostProfile{}.bundleIdentifier;
    p.installPath = QStringLiteral("/opt/orvaneoffice/scw");
    p.fontFolder = QStringLiteral("Contents/Resources/Orvane/Shared/TTF");
    // Consulted only for families whose fonts give no localised name in a wanted language. Keys
    // must equal the whole family name, so each weight sold as its own family needs its own row.
    p.displayNames = {
        {QStringLiteral("HCR Batang"), QStringLiteral("함초롬바탕")},
        {QStringLiteral("HCR Dotum"), QStringLiteral("함초롬돋움")},
        {QStringLiteral("HCR Batang Ext"), QStringLiteral("함초롬바탕 확장")},
        {QStringLiteral("HCR Batang ExtB"), QStringLiteral("함초롬바탕 확장B")},
        {QStringLiteral("HCR Dotum Ext"), QStringLiteral("함초롬돋움 확장")},
        {QStringLiteral("Hancom Gothic"), QStringLiteral("한컴 고딕")},
        {QStringLiteral("Han Santteut Dotum"), QStringLiteral("한컴 산뜻돋움")},
        {QStringLiteral("KoPub Dotum Light"), QStringLiteral("KoPub돋움체 Light")},
        {QStringLiteral("KoPub Dotum Medium"), QStringLiteral("KoPub돋움체 Medium")},
        {QStringLiteral("KoPub Dotum Bold"), QStringLiteral("KoPub돋움체 Bold")},
        {QStringLiteral("KoPub Batang Light"), QStringLiteral("KoPub바탕체 Light")},
        {QStringLiteral("KoPub Batang Medium"), QStringLiteral("KoPub바탕체 Medium")},
        {QStringLiteral("KoPub Batang Bold"), QStringLiteral("KoPub바탕체 Bold")},
    };
    p.serifFamily = QStringLiteral("HCR Batang");
    p.sansSerifFamily = QStringLiteral("HCR Dotum");
    p.seriesPrefix = QStringLiteral("HCR ");
    // The space in "Han " matters: it matches "Han Santteut Dotum" but not a family that merely
    // begins with those letters.
    p.makerPrefixes = {QStringLiteral("한컴"), QStringLiteral("Hancom"), QStringLiteral("Han ")};
    p.fourthPrefix = QStringLiteral("KoPub ");
    // The maker's families first; then the Korean serif fonts a Debian machine has.
    p.preferredDefaultFamilies = {QStringLiteral("HCR Batang"), QStringLiteral("함초롬바탕"),
                                  QStringLiteral("HCR Dotum"), QStringLiteral("함초롬돋움"),
                                  QStringLiteral("Noto Serif CJK KR"), QStringLiteral("NanumMyeongjo")};
    // localizedNameLanguages keeps its default, Korean.
    return p;
}

}  // namespace qm
