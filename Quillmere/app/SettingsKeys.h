/*
 * Names the stored settings in one place, so that code reading and writing a value uses the same
 * string. The string is what finds a stored value: a constant can be renamed freely, but a changed
 * string leaves the earlier value unread. The helpers in SettingsReader take such a key as const
 * char* and wrap it in QLatin1String, so the strings must stay within Latin-1.
 */
#pragma once
// User-default keys of the application model's settings.
namespace qm::keys {

// The .v1 ending is part of the stored name, and some keys have none; adding or dropping it makes
// a different key.
inline constexpr const char* corwellSeparateTab = "corwellSeparateTab.v1";
inline constexpr const char* importPolicy = "templateImportPolicy";
inline constexpr const char* numericDateFormat = "numericDateFormat";
inline constexpr const char* preparationEditingFolderIDs = "preparationEditingFolderIDs.v1";
inline constexpr const char* bibleReferenceDisplayStyle = "bibleReferenceDisplayStyle";
inline constexpr const char* bibleReferenceIncludesTranslation = "bibleReferenceIncludesTranslation";
inline constexpr const char* bibleBodyLayout = "bibleBodyLayout";
inline constexpr const char* bibleContinuousTextShowsVerseNumbers = "bibleContinuousTextShowsVerseNumbers";
// Only the constant has the legacy prefix; the string must stay without it to find the old value.
inline constexpr const char* legacyBibleIncludesVerseNumbers = "bibleIncludesVerseNumbers";  // read only
inline constexpr const char* bibleContinuousVerseNumberStyle = "bibleContinuousVerseNumberStyle";
inline constexpr const char* bibleContinuousVerseNumberFontSize = "bibleContinuousVerseNumberFontSize";
inline constexpr const char* corwellCitationIncludesTitle = "corwell.citation.includesTitle";
inline constexpr const char* corwellCitationTitleLanguage = "corwell.citation.titleLanguage";
inline constexpr const char* corwellCitationIncludesScripture = "corwell.citation.includesScripture";
inline constexpr const char* corwellCitationIncludesPage = "corwell.citation.includesPage";
// Constant and string differ in more than the dots here, so search for both before changing a key.
inline constexpr const char* hebrewBiblePreviewFontName = "bible.preview.hebrewFontName";
inline constexpr const char* hebrewPreviewVerseNumberPosition = "bible.preview.hebrewNumberPosition";
inline constexpr const char* hebrewPreviewAlignment = "bible.preview.hebrewAlignment";
inline constexpr const char* greekBiblePreviewFontName = "bible.preview.greekFontName";
// These seven keys match, in order, the values of the snapshot in SermonSettingsActions, which is
// saved apart from them through its own store.
inline constexpr const char* sermonDefaultFontName = "sermonDefaultFontName";
inline constexpr const char* sermonDefaultFontSize = "sermonDefaultFontSize";
inline constexpr const char* sermonDefaultListLeadingIndent = "sermonDefaultListLeadingIndent";
inline constexpr const char* sermonDefaultNumberTextGap = "sermonDefaultNumberTextGap";
inline constexpr const char* sermonDefaultReferenceBodySpacing = "sermonDefaultReferenceBodySpacing";
inline constexpr const char* sermonDefaultLineSpacingMode = "sermonDefaultLineSpacingMode";
inline constexpr const char* sermonDefaultLineSpacingPercent = "sermonDefaultLineSpacingPercent";
// One key for each material kind that selectSermonTemplate handles; a further kind needs its own
// key here and a case there.
inline constexpr const char* bibleSermonTemplateID = "sermonTemplate.bible";
inline constexpr const char* responsiveReadingSermonTemplateID = "sermonTemplate.responsiveReading";
inline constexpr const char* hymnSermonTemplateID = "sermonTemplate.hymn";
inline constexpr const char* corwellSermonTemplateID = "sermonTemplate.corwell";
// The openAI and chatGPT strings are separate keys, so a model or effort kept for one does not
// overwrite the other's.
inline constexpr const char* model = "openAIModel";
inline constexpr const char* aiProviderRawValue = "aiProvider.v1";
inline constexpr const char* apiReasoningEffort = "openAIReasoningEffort.v1";
inline constexpr const char* chatGPTModel = "chatGPTModel.v1";
inline constexpr const char* chatGPTReasoningEffort = "chatGPTReasoningEffort.v1";
inline constexpr const char* chatGPTExecutablePath = "chatGPTExecutablePath.v1";
inline constexpr const char* aiCustomTranslationLanguage = "aiCustomTranslationLanguage";
inline constexpr const char* bibleTranslation = "Quillmere.selectedBibleTranslation";
inline constexpr const char* headerBibleTranslation = "headerBibleTranslation";

}  // namespace qm::keys
