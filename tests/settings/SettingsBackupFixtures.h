/*
 * Supplies the backup tests with settings that pass validation and with a store to put them in.
 * The JSON texts are wrapped as data values and gathered with plain strings, numbers and
 * collections into one typical set. Tests use that set whole or break a single entry of it, so it
 * has to stay valid.
 */
#pragma once
// Settings values and files for the backup tests.
#include "settings/SettingsBackupStore.h"
#include <QByteArray>
#include <QString>
#include "TestSupport.h"

namespace qm::sbtest {

using plist::PlistValue;
using Values = SettingsBackupStore::Values;

// These settings hold their JSON as bytes; the same text as a string value is refused.
inline PlistValue jsonData(const char* text) { return PlistValue::data(QByteArray(text)); }

inline const char* validToolLayout() {
    return R"({"folders":[{"id":"6F1C2B1E-1111-4222-8333-944455556666","name":"정리","icon":"folder","tools":[],"aiTools":[]}]})";
}
inline const char* validLibraryUsage() {
    return R"({"version":1,"favoriteTemplateIDs":[],"recentTemplateIDs":["a"],"favoriteToolIDs":[],"recentToolIDs":[]})";
}
inline const char* validCalendar() {
    return R"({"isEnabled":true,"usesDefaultImportantList":false,"displayMode":"all","bibleMode":"lectionary","readingKind":"psalm","importantCommemorationIDs":["x"]})";
}
inline const char* validSermonStyle() {
    return R"({"fontName":"나눔명조","fontSize":11,"listLeadingIndent":0,"numberTextGap":8,"referenceBodySpacing":0,"lineSpacingMode":"직접 설정","lineSpacingPercent":160})";
}

// A typical backup: a few of every kind.
inline Values typicalValues() {
    // PlistValue(int64_t(15)) fixes the type as integer, which the codec test checks after a round
    // trip.
    return {
        {u("sermonDefaultFontName"), u("나눔명조")},
        {u("bibleIncludesVerseNumbers"), true},
        {u("sermonDefaultFontSize"), 11.5},
        {u("headerBibleTextSize"), PlistValue(int64_t(15))},
        {u("preparationEditingFolderIDs.v1"), PlistValue::array({u("6F1C2B1E-1111-4222-8333-944455556666")})},
        {u("Quillmere.aiPrompts.v1"), PlistValue::dictionary({{u("교정"), u("맞춤법만 고쳐 주세요.")}})},
        {u("Quillmere.editingToolLayout.v1"), jsonData(validToolLayout())},
        {u("Quillmere.churchCalendar.preferences.v1"), jsonData(validCalendar())},
        {u("Quillmere.savedSermonDefaultStyle"), jsonData(validSermonStyle())},
        {u("Quillmere.libraryUsage.v1"), jsonData(validLibraryUsage())},
    };
}

// The model check accepts everything, which leaves the schema's own rules in force.
inline SettingsBackupStore storeIn(const QString& directory) {
    return SettingsBackupStore(directory, [](const Values&) {});
}

}  // namespace qm::sbtest
