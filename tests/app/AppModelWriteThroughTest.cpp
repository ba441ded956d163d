// Every persisted setter stores, notifies and writes its key on every assignment, also
// with an unchanged value, and never clamps.
#include "AppModelWorld.h"
#include "app/SettingsKeys.h"

namespace qm {
namespace {

using test::AppModelWorld;
namespace k = keys;

// Upper case without braces is the form in which ids are expected in the store, whereas
// QUuid::toString() gives lower case with braces by default. A sorts before B, which the folder id
// row relies on.
const QString kWriteThroughIdA = QStringLiteral("0A2B3C4D-1111-4222-8333-444455556666");
const QString kWriteThroughIdB = QStringLiteral("FFEEDDCC-BBAA-4999-8888-777766665555");

// One persisted setter under test: the key it writes, the signal it emits, a call that assigns a
// value, and the stored form expected for that value. The two texts are kept as bare pointers, so
// they must live as long as the test run; the literals used here do.
struct WriteRow {
    const char* name;
    const char* key;
    void (AppModel::*changed)();
    std::function<void(AppModel&)> assign;
    PlistValue expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the setter's name in a failure,
// where it would otherwise dump the bytes of the row.
void PrintTo(const WriteRow& row, std::ostream* os) { *os << row.name; }

class WriteThrough : public ::testing::TestWithParam<WriteRow> {};

// Runs once for each row. It assigns the same value twice and expects the store to hold it after
// each call, with two signals and two writes of the row's key in total.
TEST_P(WriteThrough, EveryAssignmentStoresNotifiesAndWrites) {
    AppModelWorld world;
    const auto model = world.start();
    const WriteRow& row = GetParam();
    int notified = 0, writesOfKey = 0;
    QObject::connect(model.get(), row.changed, [&] { ++notified; });
    // The store reports the key of each write, and a comparison that fails adds 0, so writes of
    // other keys are not counted. Connecting after start() leaves start-up writes out.
    QObject::connect(&world.defaults(), &UserDefaults::valueChanged,
                     [&](const QString& key) { writesOfKey += key == QLatin1String(row.key); });

    row.assign(*model);
    EXPECT_EQ(world.stored(row.key), row.expected);
    row.assign(*model);  // the same value again
    EXPECT_EQ(world.stored(row.key), row.expected);

    // Two and not one: the second call changes nothing, yet has to notify and write again. A
    // setter that returned early on an equal value would stop at 1.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(writesOfKey, 2);
}

// The name is used twice, as the text of the row and pasted in front of Changed to form the
// signal, so it must be spelled like the signal. The assignment is pasted after "m." as it stands;
// its commas do not split the macro arguments because they lie inside the setter's parentheses.
#define ROW(name, key, assignment, expected)                                               \
    WriteRow {                                                                             \
#name, key, &AppModel::name##Changed, [](AppModel & m) { m.assignment; }, expected \
    }

// The expected values document the stored forms. Enumerations are stored as text, several of them
// as the Korean label, so changing such a label would change the stored format. Whole numbers
// passed to size and spacing setters are stored as floating point, 100 as 100.0. A template id of
// nullopt is stored as an empty string rather than by removing the key. The folder ids are passed
// as B, A and stored as A, B, so the array has a fixed order whatever the order of insertion.
std::vector<WriteRow> writeThroughRows() {
    return {
        ROW(corwellSeparateTab, k::corwellSeparateTab, setCorwellSeparateTab(true), PlistValue(true)),
        ROW(importPolicy, k::importPolicy, setImportPolicy(ImportConflictPolicy::skip), PlistValue("중복 항목 건너뛰기")),
        ROW(numericDateFormat, k::numericDateFormat, setNumericDateFormat(NumericDateFormat::yearMonthDayWeekday),
            PlistValue("yearMonthDayWeekday")),
        ROW(preparationEditingFolderIDs, k::preparationEditingFolderIDs,
            setPreparationEditingFolderIDs({QUuid::fromString(kWriteThroughIdB), QUuid::fromString(kWriteThroughIdA)}),
            PlistValue::array({PlistValue(kWriteThroughIdA), PlistValue(kWriteThroughIdB)})),
        ROW(bibleReferenceDisplayStyle, k::bibleReferenceDisplayStyle,
            setBibleReferenceDisplayStyle(BibleReferenceDisplayStyle::compact), PlistValue("줄임말")),
        ROW(bibleReferenceIncludesTranslation, k::bibleReferenceIncludesTranslation,
            setBibleReferenceIncludesTranslation(true), PlistValue(true)),
        ROW(bibleBodyLayout, k::bibleBodyLayout, setBibleBodyLayout(BibleBodyLayout::continuous), PlistValue("줄글형")),
        ROW(bibleContinuousTextShowsVerseNumbers, k::bibleContinuousTextShowsVerseNumbers,
            setBibleContinuousTextShowsVerseNumbers(false), PlistValue(false)),
        ROW(bibleContinuousVerseNumberStyle, k::bibleContinuousVerseNumberStyle,
            setBibleContinuousVerseNumberStyle(BibleContinuousVerseNumberStyle::numberOnly), PlistValue("16")),
        ROW(bibleContinuousVerseNumberFontSize, k::bibleContinuousVerseNumberFontSize,
            setBibleContinuousVerseNumberFontSize(100), PlistValue(100.0)),
        ROW(corwellCitationIncludesTitle, k::corwellCitationIncludesTitle, setCorwellCitationIncludesTitle(true),
            PlistValue(true)),
        ROW(corwellCitationTitleLanguage, k::corwellCitationTitleLanguage,
            setCorwellCitationTitleLanguage(CorwellTitleLanguage::english), PlistValue("영어")),
        ROW(corwellCitationIncludesScripture, k::corwellCitationIncludesScripture,
            setCorwellCitationIncludesScripture(false), PlistValue(false)),
        ROW(corwellCitationIncludesPage, k::corwellCitationIncludesPage, setCorwellCitationIncludesPage(false),
            PlistValue(false)),
        ROW(hebrewBiblePreviewFontName, k::hebrewBiblePreviewFontName, setHebrewBiblePreviewFontName("SBL Hebrew"),
            PlistValue("SBL Hebrew")),
        ROW(hebrewPreviewVerseNumberPosition, k::hebrewPreviewVerseNumberPosition,
            setHebrewPreviewVerseNumberPosition(HebrewVerseNumberPosition::right), PlistValue("오른쪽")),
        ROW(hebrewPreviewAlignment, k::hebrewPreviewAlignment, setHebrewPreviewAlignment(HebrewPreviewAlignment::left),
            PlistValue("왼쪽 정렬")),
        ROW(greekBiblePreviewFontName, k::greekBiblePreviewFontName, setGreekBiblePreviewFontName(""), PlistValue("")),
        ROW(sermonDefaultFontName, k::sermonDefaultFontName, setSermonDefaultFontName("Noto Serif CJK KR"),
            PlistValue("Noto Serif CJK KR")),
        ROW(sermonDefaultFontSize, k::sermonDefaultFontSize, setSermonDefaultFontSize(0), PlistValue(0.0)),
        ROW(sermonDefaultListLeadingIndent, k::sermonDefaultListLeadingIndent, setSermonDefaultListLeadingIndent(12.5),
            PlistValue(12.5)),
        ROW(sermonDefaultNumberTextGap, k::sermonDefaultNumberTextGap, setSermonDefaultNumberTextGap(8),
            PlistValue(8.0)),
        ROW(sermonDefaultReferenceBodySpacing, k::sermonDefaultReferenceBodySpacing,
            setSermonDefaultReferenceBodySpacing(3), PlistValue(3.0)),
        ROW(sermonDefaultLineSpacingMode, k::sermonDefaultLineSpacingMode,
            setSermonDefaultLineSpacingMode(SermonLineSpacingMode::custom), PlistValue("직접 설정")),
        ROW(sermonDefaultLineSpacingPercent, k::sermonDefaultLineSpacingPercent, setSermonDefaultLineSpacingPercent(20),
            PlistValue(20.0)),
        ROW(bibleSermonTemplateID, k::bibleSermonTemplateID, setBibleSermonTemplateID(QUuid::fromString(kWriteThroughIdA)),
            PlistValue(kWriteThroughIdA)),
        ROW(responsiveReadingSermonTemplateID, k::responsiveReadingSermonTemplateID,
            setResponsiveReadingSermonTemplateID(std::nullopt), PlistValue("")),
        ROW(hymnSermonTemplateID, k::hymnSermonTemplateID, setHymnSermonTemplateID(QUuid::fromString(kWriteThroughIdB)),
            PlistValue(kWriteThroughIdB)),
        ROW(corwellSermonTemplateID, k::corwellSermonTemplateID, setCorwellSermonTemplateID(std::nullopt),
            PlistValue("")),
        ROW(model, k::model, setModel("gpt-5.4"), PlistValue("gpt-5.4")),
        ROW(aiProviderRawValue, k::aiProviderRawValue, setAiProviderRawValue("chatGPT"), PlistValue("chatGPT")),
        ROW(apiReasoningEffort, k::apiReasoningEffort, setApiReasoningEffort("medium"), PlistValue("medium")),
        ROW(chatGPTModel, k::chatGPTModel, setChatGPTModel("gpt-5"), PlistValue("gpt-5")),
        ROW(chatGPTReasoningEffort, k::chatGPTReasoningEffort, setChatGPTReasoningEffort("high"), PlistValue("high")),
        ROW(chatGPTExecutablePath, k::chatGPTExecutablePath, setChatGPTExecutablePath("/opt/codex"),
            PlistValue("/opt/codex")),
    };
}
#undef ROW

// The setter's name becomes the last part of the test name, which allows one row to be run by
// filter. GoogleTest requires these names to be unique and made of letters, digits and
// underscores, so a setter can have only one row in this table.
INSTANTIATE_TEST_SUITE_P(AppModel, WriteThrough, ::testing::ValuesIn(writeThroughRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses values at the edge of what makes sense, size 100 and line spacing 20 percent, and expects
// them back unaltered. Limiting such values is therefore not the setter's task, and code that uses
// them must cope with the full range.
TEST(AppModelWriteThrough, SettersNeverClampAndTouchNothingElse) {
    AppModelWorld world;
    const auto model = world.start();
    // Taken after start-up, so whatever the constructor stores is already part of the comparison.
    const auto before = world.defaults().dictionary();
    model->setBibleContinuousVerseNumberFontSize(100);
    model->setSermonDefaultLineSpacingPercent(20);
    EXPECT_EQ(model->bibleContinuousVerseNumberFontSize(), 100);
    EXPECT_EQ(model->sermonDefaultLineSpacingPercent(), 20);
    auto after = world.defaults().dictionary();
    // Removing the two assigned keys leaves the rest of the store, which must equal the snapshot.
    // This works because neither key is in the snapshot: a key present there would make the maps
    // differ.
    after.erase(QLatin1String(k::bibleContinuousVerseNumberFontSize));
    after.erase(QLatin1String(k::sermonDefaultLineSpacingPercent));
    EXPECT_EQ(after, before);
}

// These three setters exist on the model but leave the defaults unchanged, in contrast to the rows
// of the table above. Adding a write to one of them breaks this test.
TEST(AppModelWriteThrough, OtherStoresSettingsAreNotWrittenByTheModel) {
    AppModelWorld world;
    const auto model = world.start();
    const auto before = world.defaults().dictionary();
    model->setBibleTranslation(BibleTranslation::kjv);
    model->setHeaderBibleTranslation(BibleTranslation::niv);
    model->setHeaderBibleTextSize(20);
    EXPECT_EQ(world.defaults().dictionary(), before);
}

// Checks both directions of the binding: an assignment reaches the store, and a value put into the
// store behind the model's back is what the getter returns next. A copy taken at start-up or on
// assignment would still give the old language.
TEST(AppModelWriteThrough, CustomTranslationLanguageIsBoundToItsKey) {
    AppModelWorld world;
    const auto model = world.start();
    model->setAiCustomTranslationLanguage(QStringLiteral("독일어"));
    EXPECT_EQ(world.stored(k::aiCustomTranslationLanguage), PlistValue("독일어"));
    world.store(k::aiCustomTranslationLanguage, "프랑스어");  // changed elsewhere
    EXPECT_EQ(model->aiCustomTranslationLanguage(), QStringLiteral("프랑스어"));
}

}  // namespace
}  // namespace qm
