/*
 * Keeps the table of base data files for each application and converts between an application and
 * its text. VantorBaseResourcePack derives the bindings it demands and the names of installed
 * files from these rows, so changing a row changes which archives are accepted.
 */
#include "suite-ui/VantorBaseResourceApp.h"

namespace qm {

QString rawValue(VantorBaseResourceApp app) {
    // Everything but scrivel becomes "Foliomere", so a third application would need its own branch
    // here, in the loop below and in the choice of rows.
    return app == VantorBaseResourceApp::scrivel ? QStringLiteral("Quillmere") : QStringLiteral("Foliomere");
}

std::optional<VantorBaseResourceApp> vantorBaseResourceAppFromRawValue(const QString& text) {
    // Searching through rawValue keeps both directions in step. The match is exact, and unknown or
    // empty text gives no application.
    for (auto app : {VantorBaseResourceApp::scrivel, VantorBaseResourceApp::foliomere})
        if (rawValue(app) == text) return app;
    return std::nullopt;
}

const std::vector<VantorBaseResourceRow>& vantorBaseResourceRows(VantorBaseResourceApp app) {
    static const QString sermonData = QStringLiteral("Resources/SermonData/");
    static const QString calendar = QStringLiteral("ZedazeZevevidoZar_ZedazeZevevidoZar.bundle/Contents/Resources/");
    static const std::vector<VantorBaseResourceRow> quillmere{
        {QStringLiteral("BibleContentQuality"), sermonData + QStringLiteral("BibleContentQuality.json")},
        {QStringLiteral("Hymns"), sermonData + QStringLiteral("Hymns.json")},
        {QStringLiteral("ResponsiveReadings"), sermonData + QStringLiteral("ResponsiveReadings.json")},
        {QStringLiteral("calendar-2026"), calendar + QStringLiteral("calendar-2026.json")},
        {QStringLiteral("integrity"), calendar + QStringLiteral("integrity.json")},
        {QStringLiteral("BibleKRV"), sermonData + QStringLiteral("BibleKRV.json")},
        {QStringLiteral("BIBLE_MERGED_RANGE_EVIDENCE"), sermonData + QStringLiteral("BIBLE_MERGED_RANGE_EVIDENCE.json")},
        {QStringLiteral("official-doctrine-2025"), QStringLiteral("Resources/Doctrine/official-doctrine-2025.json")},
    };
    // Six rows against eight for the other application. Names may repeat between the two tables,
    // since bindings also carry the application.
    static const std::vector<VantorBaseResourceRow> foliomere{
        {QStringLiteral("BibleContentQuality"), QStringLiteral("BibleContentQuality.json")},
        {QStringLiteral("Hymns"), QStringLiteral("Hymns.json")},
        {QStringLiteral("ResponsiveReadings"), QStringLiteral("ResponsiveReadings.json")},
        {QStringLiteral("calendar-2026"), calendar + QStringLiteral("calendar-2026.json")},
        {QStringLiteral("integrity"), calendar + QStringLiteral("integrity.json")},
        {QStringLiteral("BibleKoreanRevised"), QStringLiteral("BibleKoreanRevised.json")},
    };
    // Both tables are static, so the returned reference stays valid.
    return app == VantorBaseResourceApp::scrivel ? quillmere : foliomere;
}

}  // namespace qm
