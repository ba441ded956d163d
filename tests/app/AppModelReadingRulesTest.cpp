// Start-up reading of every persisted setting: defaults, clamps, legacy fallbacks and
// exact raw-value matches, one row per case.
#include "AppModelWorld.h"
#include "app/SettingsKeys.h"
#include "TestSupport.h"

namespace qm {
namespace {

using test::AppModelWorld;
namespace k = keys;

// Each row here puts values into an empty store, starts a model and checks what it read, and in
// some cases what the store holds afterwards. rows() builds the table, the instantiation turns
// every row into a test of its own, and the one test body does the storing, starting and checking.
// The rows also fix which readings are written back at start and which leave the stored value as
// it was. A separate test covers an empty font catalogue.
const QString kIdA = QStringLiteral("0A2B3C4D-1111-4222-8333-444455556666");
const QString kIdB = QStringLiteral("FFEEDDCC-BBAA-4999-8888-777766665555");

// One case: the values to store before the start and the check to run after it. An empty list
// stands for a first start with nothing saved.
struct ReadingRow {
    const char* name;
    std::vector<std::pair<const char*, PlistValue>> stored;
    // The model is const because a check only looks at what the start produced. The world comes
    // along for rows that also look into the store.
    std::function<void(const AppModel&, AppModelWorld&)> check;
};

// GoogleTest finds this by the type's namespace and prints the row's name in its messages. Without
// it the row would be shown as raw bytes.
void PrintTo(const ReadingRow& row, std::ostream* os) { *os << row.name; }

class ReadingRules : public ::testing::TestWithParam<ReadingRow> {};

TEST_P(ReadingRules, StartUpReadsStoredValue) {
    AppModelWorld world;
    // The fonts must be set before the start, because the stored font name is compared with them
    // while the model reads its settings. Having two families lets the rows tell a kept font from
    // a replaced one.
    world.fonts = {{QStringLiteral("HCR Dotum"), QStringLiteral("함초롬돋움"), QStringLiteral("HCRDotum")},
                   {QStringLiteral("Nanum Myeongjo"), QStringLiteral("나눔명조"), QStringLiteral("NanumMyeongjo")}};
    // Everything has to be stored before start(), since these rules apply to reading at start-up.
    for (const auto& [key, value] : GetParam().stored) world.store(key, value);
    const auto model = world.start();
    GetParam().check(*model, world);
}

std::vector<ReadingRow> rows() {
    return {
        {"VerseNumberFontSizeAboveRangeClampsTo72", {{k::bibleContinuousVerseNumberFontSize, 100.0}}, [](const AppModel& m, AppModelWorld& w) {
             // Only the value in memory is limited to 4 through 72: a stored 100 is read as 72, a
             // stored 2 as 4.
             EXPECT_EQ(m.bibleContinuousVerseNumberFontSize(), 72);
             EXPECT_EQ(w.stored(k::bibleContinuousVerseNumberFontSize), PlistValue(100.0));  // not written back
         }},
        {"VerseNumberFontSizeBelowRangeClampsTo4", {{k::bibleContinuousVerseNumberFontSize, 2}}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.bibleContinuousVerseNumberFontSize(), 4); }},
        {"VerseNumberFontSizeMissingIs5", {}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.bibleContinuousVerseNumberFontSize(), 5); }},
        {"VerseNumberFontSizeOfTextIsDefault", {{k::bibleContinuousVerseNumberFontSize, "12"}}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.bibleContinuousVerseNumberFontSize(), 5); }},
        {"LineSpacingBelowRangeClampsTo50", {{k::sermonDefaultLineSpacingPercent, 20.0}}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.sermonDefaultLineSpacingPercent(), 50); }},
        {"LineSpacingAboveRangeClampsTo500", {{k::sermonDefaultLineSpacingPercent, 900}}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.sermonDefaultLineSpacingPercent(), 500); }},
        {"LineSpacingMissingIs160", {}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.sermonDefaultLineSpacingPercent(), 160); }},
        {"FontSizeAndGapAreNotClamped", {{k::sermonDefaultFontSize, 300.0}, {k::sermonDefaultNumberTextGap, 0}}, [](const AppModel& m, AppModelWorld&) {
             // These two take any stored number. The 0 also shows that a stored zero counts as a
             // value, since a missing gap reads as 8.
             EXPECT_EQ(m.sermonDefaultFontSize(), 300);
             EXPECT_EQ(m.sermonDefaultNumberTextGap(), 0);
         }},
        {"FontSizeAndGapDefaults", {}, [](const AppModel& m, AppModelWorld&) {
             EXPECT_EQ(m.sermonDefaultFontSize(), 11);
             EXPECT_EQ(m.sermonDefaultNumberTextGap(), 8);
         }},
        {"SpacingKeysAreNotReadAndAreOverwrittenWithInteger0", {{k::sermonDefaultListLeadingIndent, 12.0}, {k::sermonDefaultReferenceBodySpacing, 7}}, [](const AppModel& m, AppModelWorld& w) {
             // The stored 12 and 7 are ignored, and both settings start at 0 whatever the store
             // holds.
             EXPECT_EQ(m.sermonDefaultListLeadingIndent(), 0);
             EXPECT_EQ(m.sermonDefaultReferenceBodySpacing(), 0);
             // The store is overwritten during the start. The expected value is an integer,
             // although the leading indent was stored as 12.0.
             EXPECT_EQ(w.stored(k::sermonDefaultListLeadingIndent), PlistValue(int64_t(0)));
             EXPECT_EQ(w.stored(k::sermonDefaultReferenceBodySpacing), PlistValue(int64_t(0)));
         }},
        {"HebrewAlignmentOnlyExactLeftLabelIsLeft", {{k::hebrewPreviewAlignment, "왼쪽 정렬"}}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.hebrewPreviewAlignment(), HebrewPreviewAlignment::left); }},
        {"HebrewAlignmentOtherTextIsRight", {{k::hebrewPreviewAlignment, "left"}}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.hebrewPreviewAlignment(), HebrewPreviewAlignment::right); }},
        {"HebrewAlignmentMissingIsRight", {}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.hebrewPreviewAlignment(), HebrewPreviewAlignment::right); }},
        {"HebrewNumberPositionRight", {{k::hebrewPreviewVerseNumberPosition, "오른쪽"}}, [](const AppModel& m, AppModelWorld&) {
             // Only the exact Korean label gives the right side. The English word in the next row
             // falls back to left.
             EXPECT_EQ(m.hebrewPreviewVerseNumberPosition(), HebrewVerseNumberPosition::right);
         }},
        {"HebrewNumberPositionOtherTextIsLeft", {{k::hebrewPreviewVerseNumberPosition, "right"}}, [](const AppModel& m, AppModelWorld&) {
             EXPECT_EQ(m.hebrewPreviewVerseNumberPosition(), HebrewVerseNumberPosition::left);
         }},
        {"PreviewFontDefaults", {}, [](const AppModel& m, AppModelWorld&) {
             // The two scripts differ when nothing is stored: Hebrew has a named font, Greek an
             // empty name.
             EXPECT_EQ(m.hebrewBiblePreviewFontName(), QStringLiteral("Cardo"));
             EXPECT_EQ(m.greekBiblePreviewFontName(), QString());
         }},
        {"LegacyVerseNumbersKeyUsedWhenNewKeyMissing", {{k::legacyBibleIncludesVerseNumbers, false}}, [](const AppModel& m, AppModelWorld& w) {
             // The older key counts only while the new one is missing. If both are stored, the new
             // one decides, as the next row shows with true against false.
             EXPECT_FALSE(m.bibleContinuousTextShowsVerseNumbers());
             EXPECT_EQ(w.stored(k::legacyBibleIncludesVerseNumbers), PlistValue(false));  // only read
             // Reading through the older key does not carry the value over, so the new key stays
             // absent after the start.
             EXPECT_FALSE(w.stored(k::bibleContinuousTextShowsVerseNumbers));
         }},
        {"NewVerseNumbersKeyWinsOverLegacy", {{k::bibleContinuousTextShowsVerseNumbers, true}, {k::legacyBibleIncludesVerseNumbers, false}}, [](const AppModel& m, AppModelWorld&) { EXPECT_TRUE(m.bibleContinuousTextShowsVerseNumbers()); }},
        {"VerseNumbersBothMissingIsTrue", {}, [](const AppModel& m, AppModelWorld&) { EXPECT_TRUE(m.bibleContinuousTextShowsVerseNumbers()); }},
        {"CitationBooleansDefaults", {}, [](const AppModel& m, AppModelWorld&) {
             // Missing keys do not simply read as false; each flag has its own default.
             EXPECT_TRUE(m.corwellCitationIncludesTitle());
             EXPECT_TRUE(m.corwellCitationIncludesScripture());
             EXPECT_FALSE(m.corwellCitationIncludesPage());
             EXPECT_TRUE(m.bibleReferenceIncludesTranslation());
             EXPECT_FALSE(m.corwellSeparateTab());
         }},
        {"StoredValuesReadAsBooleans", {{k::corwellCitationIncludesTitle, 0}, {k::corwellCitationIncludesPage, "YES"}, {k::bibleReferenceIncludesTranslation, false}, {k::corwellSeparateTab, true}}, [](const AppModel& m, AppModelWorld&) {
             // A flag need not be stored as a boolean: the number 0 reads as false and the text
             // "YES" as true.
             EXPECT_FALSE(m.corwellCitationIncludesTitle());
             EXPECT_TRUE(m.corwellCitationIncludesPage());
             EXPECT_FALSE(m.bibleReferenceIncludesTranslation());
             EXPECT_TRUE(m.corwellSeparateTab());
             // The title and page flags come from the stored values. The scripture flag and the
             // language were not stored, so they hold their defaults, true and Korean.
             const CorwellCitationPreferences expected{false, CorwellTitleLanguage::korean, true, true};
             EXPECT_EQ(m.corwellCitationPreferences(), expected);
         }},
        {"EnumerationsReadByExactRawValue", {{k::bibleReferenceDisplayStyle, "줄임말"}, {k::bibleBodyLayout, "줄글형"}, {k::bibleContinuousVerseNumberStyle, "16."}, {k::sermonDefaultLineSpacingMode, "직접 설정"}, {k::corwellCitationTitleLanguage, "둘 다"}, {k::importPolicy, "기존 항목 교체"}, {k::numericDateFormat, "dottedCompactWeekday"}}, [](const AppModel& m, AppModelWorld&) {
             // Most of these are stored as their Korean labels, the date format as an English
             // identifier. Changing such a text would make settings already saved fall back to the
             // default.
             EXPECT_EQ(m.bibleReferenceDisplayStyle(), BibleReferenceDisplayStyle::compact);
             EXPECT_EQ(m.bibleBodyLayout(), BibleBodyLayout::continuous);
             EXPECT_EQ(m.bibleContinuousVerseNumberStyle(), BibleContinuousVerseNumberStyle::period);
             EXPECT_EQ(m.sermonDefaultLineSpacingMode(), SermonLineSpacingMode::custom);
             EXPECT_EQ(m.corwellCitationTitleLanguage(), CorwellTitleLanguage::both);
             EXPECT_EQ(m.importPolicy(), ImportConflictPolicy::replace);
             EXPECT_EQ(m.numericDateFormat(), NumericDateFormat::dottedCompactWeekday);
         }},
        {"UnknownEnumerationTextsGiveDefaults", {{k::bibleReferenceDisplayStyle, "compact"}, {k::bibleBodyLayout, "문단형 "}, {k::bibleContinuousVerseNumberStyle, "16 절"}, {k::sermonDefaultLineSpacingMode, 1}, {k::corwellCitationTitleLanguage, "English"}, {k::importPolicy, "rename"}, {k::numericDateFormat, "DottedShortWeekday"}}, [](const AppModel& m, AppModelWorld&) {
             // Near misses are not repaired. An enumerator's name, a trailing space, an inner
             // space, a number in place of text and a different first letter all lead to the
             // default.
             EXPECT_EQ(m.bibleReferenceDisplayStyle(), BibleReferenceDisplayStyle::full);
             EXPECT_EQ(m.bibleBodyLayout(), BibleBodyLayout::paragraphs);
             EXPECT_EQ(m.bibleContinuousVerseNumberStyle(), BibleContinuousVerseNumberStyle::verseSuffix);
             EXPECT_EQ(m.sermonDefaultLineSpacingMode(), SermonLineSpacingMode::document);
             EXPECT_EQ(m.corwellCitationTitleLanguage(), CorwellTitleLanguage::korean);
             EXPECT_EQ(m.importPolicy(), ImportConflictPolicy::rename);
             EXPECT_EQ(m.numericDateFormat(), NumericDateFormat::dottedShortWeekday);
         }},
        {"MalformedTemplateIdReadsNoneAndIsRewrittenEmpty", {{k::hymnSermonTemplateID, "abc"}}, [](const AppModel& m, AppModelWorld& w) {
             // A text that is no id counts as no template, and unlike the clamped numbers it is
             // replaced in the store at start, here by an empty text.
             EXPECT_FALSE(m.hymnSermonTemplateID());
             EXPECT_EQ(w.stored(k::hymnSermonTemplateID), PlistValue(""));
         }},
        {"TemplateIdIsRewrittenInCanonicalUpperCase", {{k::bibleSermonTemplateID, PlistValue(kIdA.toLower())}}, [](const AppModel& m, AppModelWorld& w) {
             // The id is recognised in lower case too, but it is saved again in upper case, so the
             // store ends up with one spelling.
             EXPECT_EQ(m.bibleSermonTemplateID(), QUuid::fromString(kIdA));
             EXPECT_EQ(w.stored(k::bibleSermonTemplateID), PlistValue(kIdA));
         }},
        {"FolderIdSetDropsInvalidAndDuplicatesButKeepsTheKey", {{k::preparationEditingFolderIDs, PlistValue::array({PlistValue(kIdB), PlistValue(kIdA.toLower()), PlistValue(kIdB), PlistValue("x")})}}, [](const AppModel& m, AppModelWorld& w) {
             // Four entries give two ids: the second kIdB is a duplicate, "x" is no id, and the
             // lower-case kIdA is accepted. In the next row a single id stored as text, not as an
             // array, gives an empty set.
             EXPECT_EQ(m.preparationEditingFolderIDs(), (UuidSet{QUuid::fromString(kIdA), QUuid::fromString(kIdB)}));
             EXPECT_EQ(QM_VALUE(w.stored(k::preparationEditingFolderIDs)).items().size(), 4u);  // not written back
         }},
        {"FolderIdSetOfAnotherKindIsEmpty", {{k::preparationEditingFolderIDs, PlistValue(kIdA)}}, [](const AppModel& m, AppModelWorld&) { EXPECT_TRUE(m.preparationEditingFolderIDs().empty()); }},
        {"AIStringsDefaults", {}, [](const AppModel& m, AppModelWorld&) {
             // Only the API model and the provider have a default text; the others start empty,
             // which means that nothing has been chosen.
             EXPECT_EQ(m.model(), QStringLiteral("gpt-5.4-mini"));
             EXPECT_EQ(m.aiProviderRawValue(), QStringLiteral("apiKey"));
             EXPECT_EQ(m.apiReasoningEffort(), QString());
             EXPECT_EQ(m.chatGPTModel(), QString());
             EXPECT_EQ(m.chatGPTReasoningEffort(), QString());
             EXPECT_EQ(m.chatGPTExecutablePath(), QString());
             EXPECT_EQ(m.aiCustomTranslationLanguage(), QString());
         }},
        {"AIStringsStored", {{k::model, "gpt-5.4"}, {k::aiProviderRawValue, "chatGPT"}, {k::apiReasoningEffort, "high"}, {k::chatGPTModel, "gpt-5-codex"}, {k::chatGPTReasoningEffort, "low"}, {k::chatGPTExecutablePath, "/usr/local/bin/codex"}, {k::aiCustomTranslationLanguage, "스와힐리어"}}, [](const AppModel& m, AppModelWorld&) {
             // Start-up takes these texts as they are and does not check them against the offered
             // models: "gpt-5.4" is none of the listed API models and is still kept.
             EXPECT_EQ(m.model(), QStringLiteral("gpt-5.4"));
             EXPECT_EQ(m.aiProviderRawValue(), QStringLiteral("chatGPT"));
             EXPECT_EQ(m.apiReasoningEffort(), QStringLiteral("high"));
             EXPECT_EQ(m.chatGPTModel(), QStringLiteral("gpt-5-codex"));
             EXPECT_EQ(m.chatGPTReasoningEffort(), QStringLiteral("low"));
             EXPECT_EQ(m.chatGPTExecutablePath(), QStringLiteral("/usr/local/bin/codex"));
             EXPECT_EQ(m.aiCustomTranslationLanguage(), QStringLiteral("스와힐리어"));
         }},
        {"HostFontKeptWhenTheCatalogueHasIt", {{k::sermonDefaultFontName, "Nanum Myeongjo"}}, [](const AppModel& m, AppModelWorld&) { EXPECT_EQ(m.sermonDefaultFontName(), QStringLiteral("Nanum Myeongjo")); }},
        {"UnknownFontReplacedByPreferredFamilyNotWrittenBack", {{k::sermonDefaultFontName, "Comic Sans"}}, [](const AppModel& m, AppModelWorld& w) {
             // "Comic Sans" is not in the catalogue, so the model uses HCR Dotum, which is.
             EXPECT_EQ(m.sermonDefaultFontName(), QStringLiteral("HCR Dotum"));
             // The user's name stays in the store, as the replacement holds only for the running
             // model.
             EXPECT_EQ(w.stored(k::sermonDefaultFontName), PlistValue("Comic Sans"));
         }},
    };
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(AppModel, ReadingRules, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// With no fonts known, even a name that the table above accepts is refused, and there is no
// catalogue family to replace it. The fixed name HCR Batang is the last resort.
TEST(AppModelReadingRules, EmptyFontCatalogueFallsBackToTheHostSerifFamily) {
    AppModelWorld world;
    world.store(k::sermonDefaultFontName, "Nanum Myeongjo");
    EXPECT_EQ(world.start()->sermonDefaultFontName(), QStringLiteral("HCR Batang"));
}

}  // namespace
}  // namespace qm
