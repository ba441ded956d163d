#include "host-automation/ScrivelFontProfile.h"

#include "host-automation/ScrivelHostProfile.h"

namespace qm {

ScrivelFontProfile ScrivelFontProfile::linuxHost() {
    ScrivelFontProfile p;
    p.desktopEntryId = ScrivelHostProfile{}.bundleIdentifier;
    p.installPath = QStringLiteral("/opt/orvaneoffice/scw");
    p.fontFolder = QStringLiteral("Contents/Resources/Orvane/Shared/TTF");
    p.displayNames = {
        {QStringLiteral("OVS Batang"), QStringLiteral("오르반 바탕")},
        {QStringLiteral("OVS Dotum"), QStringLiteral("오르반 돋움")},
        {QStringLiteral("OVS Batang Ext"), QStringLiteral("오르반 바탕 확장")},
        {QStringLiteral("OVS Batang ExtB"), QStringLiteral("오르반 바탕 확장B")},
        {QStringLiteral("OVS Dotum Ext"), QStringLiteral("오르반 돋움 확장")},
        {QStringLiteral("Orvane Gothic"), QStringLiteral("오르반 고딕")},
        {QStringLiteral("Saenggak Dotum"), QStringLiteral("오르반 생각돋움")},
        {QStringLiteral("Pubwell Dotum Light"), QStringLiteral("펍웰돋움 Light")},
        {QStringLiteral("Pubwell Dotum Medium"), QStringLiteral("펍웰돋움 Medium")},
        {QStringLiteral("Pubwell Dotum Bold"), QStringLiteral("펍웰돋움 Bold")},
        {QStringLiteral("Pubwell Batang Light"), QStringLiteral("펍웰바탕 Light")},
        {QStringLiteral("Pubwell Batang Medium"), QStringLiteral("펍웰바탕 Medium")},
        {QStringLiteral("Pubwell Batang Bold"), QStringLiteral("펍웰바탕 Bold")},
    };
    p.serifFamily = QStringLiteral("OVS Batang");
    p.sansSerifFamily = QStringLiteral("OVS Dotum");
    p.seriesPrefix = QStringLiteral("OVS ");
    p.makerPrefixes = {QStringLiteral("오르반"), QStringLiteral("Orvane"), QStringLiteral("Saenggak ")};
    p.fourthPrefix = QStringLiteral("Pubwell ");
    p.preferredDefaultFamilies = {QStringLiteral("OVS Batang"), QStringLiteral("오르반바탕"),
                                  QStringLiteral("OVS Dotum"), QStringLiteral("오르반돋움")};
    return p;
}

}  // namespace qm
