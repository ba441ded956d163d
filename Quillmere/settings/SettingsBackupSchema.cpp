// Which settings a backup carries and the checks every value must pass.
#include "settings/SettingsBackupStore.h"

#include "foundation/Ids.h"
#include "foundation/Json.h"

#include <QSet>
#include <cmath>
#include <initializer_list>

namespace qm {

using plist::PlistType;
using plist::PlistValue;
using Kind = SettingsBackupStore::Kind;

namespace {

[[noreturn]] void sbRejectArchive() {
    throw SettingsBackupFailure(SettingsBackupFailure::Code::invalidArchive);
}

// Built on the first call and shared from then on; C++ runs a static's initializer once even when
// threads race to it. emplace keeps the first kind, so a key listed twice under different kinds
// silently stays with the earlier one.
const std::map<QString, Kind>& sbSchemaTable() {
    static const std::map<QString, Kind> table = [] {
        std::map<QString, Kind> t;
        const auto add = [&t](Kind kind, std::initializer_list<const char*> keys) {
            for (const char* key : keys) t.emplace(QString::fromUtf8(key), kind);
        };
        add(Kind::string,
            {"templateImportPolicy", "numericDateFormat", "headerBibleTranslation", "headerBibleFontName",
             "headerBibleReferenceFontName", "headerBibleTranslationFontName", "bibleReferenceDisplayStyle",
             "bibleBodyLayout", "bibleContinuousVerseNumberStyle", "bible.preview.hebrewFontName",
             "bible.preview.hebrewNumberPosition", "bible.preview.hebrewAlignment", "bible.preview.greekFontName",
             "corwell.citation.titleLanguage", "sermonDefaultFontName", "sermonDefaultLineSpacingMode",
             "sermonTemplate.bible", "sermonTemplate.responsiveReading", "sermonTemplate.hymn",
             "sermonTemplate.corwell", "openAIModel", "openAIReasoningEffort.v1", "aiProvider.v1", "chatGPTModel.v1",
             "chatGPTReasoningEffort.v1", "aiCustomTranslationLanguage", "doctrine.reading.fontName",
             "doctrine.reading.memoKeywords", "Quillmere.selectedBibleTranslation"});
        add(Kind::boolean,
            {"headerBibleTextSize.default15Migrated", "bibleReferenceIncludesTranslation",
             "bibleContinuousTextShowsVerseNumbers", "bibleIncludesVerseNumbers", "corwell.citation.includesTitle",
             "corwell.citation.includesScripture", "corwell.citation.includesPage", "corwellSeparateTab.v1"});
        add(Kind::number,
            {"headerBibleTextSize", "headerBibleReferenceTextSize", "headerBibleTranslationTextSize",
             "headerBible.lineSpacing", "headerBible.metadataSpacing", "bibleContinuousVerseNumberFontSize",
             "sermonDefaultFontSize", "sermonDefaultListLeadingIndent", "sermonDefaultNumberTextGap",
             "sermonDefaultReferenceBodySpacing", "sermonDefaultLineSpacingPercent", "doctrine.reading.textSize"});
        // This kind holds UUIDs, not free text: sbValuePasses parses each element, so a key whose
        // lists hold ordinary words cannot go here without changing that check.
        add(Kind::strings, {"preparationEditingFolderIDs.v1"});
        add(Kind::dictionary,
            {"Quillmere.aiPrompts.v1", "Quillmere.aiOptions.v1", "Quillmere.aiProposalModes.v1",
             "Quillmere.aiUserPrompts.v1", "Quillmere.aiUserOptions.v1", "Quillmere.editingToolNames.v1",
             "Quillmere.editingToolDetails.v1"});
        // The Codex executable's path stays out on purpose: a settings file must never
        // choose a program for this application to run.
        add(Kind::json,
            {"Quillmere.editingToolLayout.v1", "Quillmere.libraryUsage.v1", "Quillmere.churchCalendar.preferences.v1",
             "Quillmere.savedSermonDefaultStyle"});
        return t;
    }();
    return table;
}

constexpr qsizetype kSbMaxStringBytes = 200000;
constexpr qsizetype kSbMaxKeyBytes = 200;
// One count serves three checks: the UUID lists, the entries of a dictionary and the folders of
// the tool layout. Raising it for one raises it for the others.
constexpr size_t kSbMaxListCount = 500;
constexpr qsizetype kSbMaxJsonBytes = 1048576;
// Applies to each usage list by itself; the limit on the JSON's bytes still bounds the four of
// them together.
constexpr size_t kSbMaxUsageIDs = 10000;

// Limits count UTF-8 bytes, not characters. A Hangul syllable takes three, so 66666 of them
// (199998 bytes) fit in a string setting and 66667 (200001 bytes) do not.
qsizetype sbUtf8Bytes(const QString& s) { return s.toUtf8().size(); }

// The type is tested first, so only a string is ever measured. The limit itself is allowed, and an
// empty string passes.
bool sbStringWithin(const PlistValue& v, qsizetype maxBytes) {
    return v.type() == PlistType::String && sbUtf8Bytes(v.toString()) <= maxBytes;
}

// Property lists keep integers and reals as separate types, so both are accepted, with the same
// inclusive range: 0, 12.5 and 10000 pass, while -1 and 10000.5 fail.
bool sbNumberWithinRange(const PlistValue& v) {
    if (v.type() == PlistType::Integer) return v.toInt() >= 0 && v.toInt() <= 10000;
    if (v.type() == PlistType::Real) {
        const double d = v.toReal();
        return std::isfinite(d) && d >= 0 && d <= 10000;
    }
    return false;  // a Boolean is never a number here
}

// JSON: a finite number that is not a Boolean.
bool sbJsonNumber(const json::JsonValue* v) {
    return v && v->type() == json::JsonType::Number && std::isfinite(v->toDouble());
}
// Like the other sbJson type checks, this accepts a null pointer and answers false, so the result
// of find can be passed straight in and a required member needs no separate test for presence.
bool sbJsonBool(const json::JsonValue* v) { return v && v->type() == json::JsonType::Bool; }
bool sbJsonString(const json::JsonValue* v) { return v && v->type() == json::JsonType::String; }
// An empty array passes. The count is compared before the elements are walked, and without a
// second argument there is in effect no limit on it.
bool sbJsonStringArray(const json::JsonValue* v, size_t maxCount = SIZE_MAX) {
    if (!v || v->type() != json::JsonType::Array || v->items().size() > maxCount) return false;
    for (const auto& item : v->items())
        if (item.type() != json::JsonType::String) return false;
    return true;
}
// The match is exact and case-sensitive: "importantOnly" is accepted where it is listed,
// "importantonly" is not.
bool sbJsonOneOf(const json::JsonValue* v, std::initializer_list<const char*> allowed) {
    if (!sbJsonString(v)) return false;
    for (const char* a : allowed)
        if (v->toString() == QString::fromUtf8(a)) return true;
    return false;
}
// Used for optional members, where leaving the member out and writing null mean the same.
bool sbJsonAbsentOrNull(const json::JsonValue* v) { return !v || v->isNull(); }

// Needs between 1 and 500 folders, each with its own id. One bad folder refuses the layout as a
// whole, and members not named here are ignored.
bool sbToolLayoutPasses(const json::JsonValue& root) {
    const json::JsonValue* folders = root.find(QStringLiteral("folders"));
    if (!folders || folders->type() != json::JsonType::Array) return false;  // counts as empty
    const auto& items = folders->items();
    if (items.empty() || items.size() > kSbMaxListCount) return false;
    QSet<QString> ids;
    for (const auto& folder : items) {
        if (folder.type() != json::JsonType::Object) return false;
        const json::JsonValue* id = folder.find(QStringLiteral("id"));
        if (!sbJsonString(id)) return false;
        const auto uuid = parseUuid(id->toString());  // canonical form: either case is one id
        // The set holds the parsed form, so an id repeated with different letter case is still
        // caught as a duplicate.
        if (!uuid || ids.contains(*uuid)) return false;
        ids.insert(*uuid);
        // Only the types matter here: names, icons and tool lists may be empty, and tool names are
        // not compared with any list of known tools.
        if (!sbJsonString(folder.find(QStringLiteral("name"))) || !sbJsonString(folder.find(QStringLiteral("icon"))) ||
            !sbJsonStringArray(folder.find(QStringLiteral("tools"))) ||
            !sbJsonStringArray(folder.find(QStringLiteral("aiTools"))))
            return false;
    }
    return true;
}

bool sbLibraryUsagePasses(const json::JsonValue& root) {
    const json::JsonValue* version = root.find(QStringLiteral("version"));
    // The fraction is cut off before comparing, so 1, 1.0 and 1.9 all count as version 1, while
    // 0.9 and 2 are refused.
    if (!sbJsonNumber(version) || std::trunc(version->toDouble()) != 1) return false;
    // All four lists must be present, though each may be empty. The IDs are only checked to be
    // strings, not to name an existing template or tool.
    for (const char* key : {"favoriteTemplateIDs", "recentTemplateIDs", "favoriteToolIDs", "recentToolIDs"})
        if (!sbJsonStringArray(root.find(QString::fromUtf8(key)), kSbMaxUsageIDs)) return false;
    return true;
}

// All six members are required. A new mode or reading kind must be added to the lists here as
// well, or backups that hold it are refused.
bool sbCalendarPreferencesPass(const json::JsonValue& root) {
    return sbJsonBool(root.find(QStringLiteral("isEnabled"))) &&
           sbJsonBool(root.find(QStringLiteral("usesDefaultImportantList"))) &&
           sbJsonOneOf(root.find(QStringLiteral("displayMode")), {"all", "importantOnly"}) &&
           sbJsonOneOf(root.find(QStringLiteral("bibleMode")), {"existingBible", "lectionary"}) &&
           sbJsonOneOf(root.find(QStringLiteral("readingKind")),
                       {"all", "oldTestamentOrActs", "psalm", "epistle", "gospel"}) &&
           sbJsonStringArray(root.find(QStringLiteral("importantCommemorationIDs")));
}

bool sbSermonStylePasses(const json::JsonValue& root) {
    // The font name and the four measures are required; only the two line spacing members below
    // may be missing or null.
    if (!sbJsonString(root.find(QStringLiteral("fontName")))) return false;
    for (const char* key : {"fontSize", "listLeadingIndent", "numberTextGap", "referenceBodySpacing"})
        if (!sbJsonNumber(root.find(QString::fromUtf8(key)))) return false;
    const json::JsonValue* mode = root.find(QStringLiteral("lineSpacingMode"));
    // The stored value is the Korean text itself. Rewording either string here would refuse
    // backups that hold the old wording.
    if (!sbJsonAbsentOrNull(mode) && !sbJsonOneOf(mode, {"용지 설정에 맞춤", "직접 설정"})) return false;
    const json::JsonValue* percent = root.find(QStringLiteral("lineSpacingPercent"));
    return sbJsonAbsentOrNull(percent) || sbJsonNumber(percent);
}

// The content check of one JSON setting; the tool layout has its own.
bool sbValidJSON(const json::JsonValue& root, const QString& key) {
    if (key == QLatin1String("Quillmere.libraryUsage.v1")) return sbLibraryUsagePasses(root);
    if (key == QLatin1String("Quillmere.churchCalendar.preferences.v1")) return sbCalendarPreferencesPass(root);
    if (key == QLatin1String("Quillmere.savedSermonDefaultStyle")) return sbSermonStylePasses(root);
    // A key added to the table as JSON but given no branch, here or in sbJsonSettingPasses, ends
    // up here, and validate then refuses any backup that contains it.
    return false;
}

// The size is tested before parsing, so an oversized value never reaches the parser. The root must
// be an object because the checks that follow look up members in it.
bool sbJsonSettingPasses(const QString& key, const PlistValue& v) {
    if (v.type() != PlistType::Data || v.toData().size() > kSbMaxJsonBytes) return false;
    json::JsonValue root;
    try {
        root = json::parse(v.toData());
    } catch (const std::exception&) {
        return false;  // reported as an unreadable backup, not as the reader's error
    }
    if (root.type() != json::JsonType::Object) return false;
    // This must come before sbValidJSON, which has no branch for the layout key and would answer
    // false.
    if (key == QLatin1String("Quillmere.editingToolLayout.v1")) return sbToolLayoutPasses(root);
    return sbValidJSON(root, key);
}

// Types are never converted: an integer 1 fails as a boolean, and the text "12" fails as a number.
// The key matters only for JSON settings, where it selects the content check.
bool sbValuePasses(Kind kind, const QString& key, const PlistValue& v) {
    switch (kind) {
    case Kind::string: return sbStringWithin(v, kSbMaxStringBytes);
    case Kind::boolean: return v.type() == PlistType::Bool;
    case Kind::number: return sbNumberWithinRange(v);
    case Kind::strings:
        // An empty list passes; a single element that is not a UUID refuses the list.
        if (v.type() != PlistType::Array || v.items().size() > kSbMaxListCount) return false;
        for (const auto& item : v.items())
            if (item.type() != PlistType::String || !parseUuid(item.toString())) return false;
        return true;
    case Kind::dictionary:
        if (v.type() != PlistType::Dictionary || v.entries().size() > kSbMaxListCount) return false;
        // Dictionaries are flat, from text to text. A nested dictionary or a number as a value
        // fails, and the key has its own, much smaller limit.
        for (const auto& [k, value] : v.entries())
            if (sbUtf8Bytes(k) > kSbMaxKeyBytes || !sbStringWithin(value, kSbMaxStringBytes)) return false;
        return true;
    case Kind::json: return sbJsonSettingPasses(key, v);
    }
    // Reached only if kind holds a value outside the enumeration; the setting is then refused.
    return false;
}

// Capital A to F is left out, so a digest in a layout key has one accepted spelling.
bool sbIsLowerHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

}  // namespace

// Fixed keys come from the table. The display layouts are a family of keys with one prefix and a
// varying ending, so they are recognised by pattern and count as strings.
std::optional<Kind> SettingsBackupStore::kind(const QString& key) {
    const auto& table = sbSchemaTable();
    if (const auto it = table.find(key); it != table.end()) return it->second;
    static const QString layoutPrefix = QStringLiteral("headerBible.displayLayout.");
    if (!key.startsWith(layoutPrefix)) return std::nullopt;
    const QStringView digits = QStringView(key).mid(layoutPrefix.size());
    // The length must match exactly: the prefix followed by 63 or 65 hex digits is not a backed-up
    // key, and neither is the prefix alone.
    if (digits.size() != 64) return std::nullopt;
    for (QChar c : digits)
        if (!sbIsLowerHexDigit(c)) return std::nullopt;
    return Kind::string;
}

// All or nothing: one unknown key or one bad value refuses the whole set, so callers never get a
// partly accepted backup. An empty set passes. Whether the stored models decode is a separate
// check, made by validateModels.
void SettingsBackupStore::validate(const Values& values) {
    if (values.size() > size_t(maxEntries)) sbRejectArchive();
    for (const auto& [key, value] : values) {
        const auto k = kind(key);
        // The kind is tested first because dereferencing an empty optional is undefined.
        if (!k || !sbValuePasses(*k, key, value)) sbRejectArchive();
    }
}

}  // namespace qm
