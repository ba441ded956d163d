// The settings cards' live examples and read-back clamps, written out.
#include "app/ui/settings/SettingsExamples.h"
#include "host-automation/HostName.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"

#include <gtest/gtest.h>
#include <limits>
#include "TestSupport.h"

namespace qm {
namespace {

// Checks the functions behind the settings cards directly, without widgets: the example sentences,
// the limits applied to stored numbers, the font list and the font status line. Most tests are
// tables of input and expected output written out in full, so a change of wording or separator
// shows up as a plain text difference. The functions take their input as arguments, except for the
// font status line, which also reads the global host name. This NaN stands for a damaged stored
// number, which has to turn into a default.
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(SettingsExamples, CorwellCitationOfTheSampleSermon) {
    using L = CorwellTitleLanguage;
    struct Row {
        CorwellCitationPreferences p;
        const char* line;
    };
    // The flags are title, reference and page, with the language after the first. A title with a
    // reference puts the reference in parentheses, and either one alone stands bare. With both
    // off, the angle brackets disappear as well, leaving only the sermon number.
    const Row rows[] = {
        {{true, L::korean, true, false}, "[코웰설교 123번 <옛날에 대하여(전도서 7장 10절)>]"},
        {{true, L::both, true, true}, "[코웰설교 123번 <옛날에 대하여 / Of Former Times(전도서 7장 10절)>, 7권 29쪽]"},
        {{true, L::english, false, false}, "[코웰설교 123번 <Of Former Times>]"},
        {{false, L::english, true, true}, "[코웰설교 123번 <전도서 7장 10절>, 7권 29쪽]"},
        {{false, L::both, false, false}, "[코웰설교 123번]"},
    };
    for (const Row& r : rows) EXPECT_EQ(SettingsExamples::corwellCitationExample(r.p), u(r.line)) << r.line;
}

TEST(SettingsExamples, ReferenceExample) {
    using S = BibleReferenceDisplayStyle;
    EXPECT_EQ(SettingsExamples::bibleReferenceExample(u("개역한글"), S::full, true), u("[개역한글 · 창세기 12장 2절 ~ 6절]"));
    // The compact style shortens the book and verses but leaves the translation's name whole.
    EXPECT_EQ(SettingsExamples::bibleReferenceExample(u("새번역"), S::compact, true), u("[새번역 · 창12:2-6]"));
    EXPECT_EQ(SettingsExamples::bibleReferenceExample(u("개역한글"), S::full, false), u("[창세기 12장 2절 ~ 6절]"));
    EXPECT_EQ(SettingsExamples::bibleReferenceExample(u("개역한글"), S::compact, false), u("[창12:2-6]"));
}

TEST(SettingsExamples, BodyPreviews) {
    using L = BibleBodyLayout;
    using N = BibleContinuousVerseNumberStyle;
    struct Row {
        L layout;
        bool numbers;
        N style;
        const char* text;
    };
    // The number style counts only for continuous text with numbers on. The paragraph row asks for
    // bare numbers and still gets "16.", and the second row's suffix style has no effect because
    // numbers are off.
    const Row rows[] = {
        {L::paragraphs, true, N::numberOnly, "16. 하나님이 세상을 이처럼 사랑하사\n17. 하나님이 그 아들을 세상에 보내신 것은"},
        {L::continuous, false, N::verseSuffix, "하나님이 세상을 이처럼 사랑하사 하나님이 그 아들을 세상에 보내신 것은"},
        {L::continuous, true, N::verseSuffix, "16절 하나님이 세상을 이처럼 사랑하사 17절 하나님이 그 아들을 세상에 보내신 것은"},
        {L::continuous, true, N::period, "16. 하나님이 세상을 이처럼 사랑하사 17. 하나님이 그 아들을 세상에 보내신 것은"},
        {L::continuous, true, N::numberOnly, "16 하나님이 세상을 이처럼 사랑하사 17 하나님이 그 아들을 세상에 보내신 것은"},
    };
    for (const Row& r : rows) EXPECT_EQ(SettingsExamples::bibleBodyPreview(r.layout, r.numbers, r.style), u(r.text)) << r.text;
}

TEST(SettingsExamples, ReadBackClamps) {
    // Caption sizes round and clamp to 10...24; spacings clamp without rounding.
    EXPECT_EQ(HeaderBibleDisplay::captionSize(9.6, 12), 10);
    EXPECT_EQ(HeaderBibleDisplay::captionSize(40, 12), 24);
    // A half rounds up, so 12.5 becomes 13.
    EXPECT_EQ(HeaderBibleDisplay::captionSize(12.5, 12), 13);
    // NaN compares false with everything, so limits alone would not catch it. The second argument
    // is the fallback.
    EXPECT_EQ(HeaderBibleDisplay::captionSize(nan, 11), 11);
    // The arguments are value, fallback and upper limit, and the lower limit is 0.
    EXPECT_EQ(SettingsExamples::clampedSpacing(20, 3, 12), 12);
    EXPECT_EQ(SettingsExamples::clampedSpacing(-2, 3, 12), 0);
    EXPECT_EQ(SettingsExamples::clampedSpacing(2.7, 4, 16), 2.7);
    EXPECT_EQ(SettingsExamples::clampedSpacing(nan, 4, 16), 4);
    EXPECT_EQ(HeaderBibleDisplay::bodySize(40), 36);
    EXPECT_EQ(HeaderBibleDisplay::bodySize(nan), 15);
    struct Row {
        double value, lower, upper, stored;
    };
    // These are the limits the number editors use, such as 8 to 72 for a font size. The last row
    // lies inside its range and must come back unchanged.
    for (const Row& r : {Row{100, 8, 72, 72}, Row{0, 8, 72, 8}, Row{1, 4, 72, 4}, Row{500, 50, 500, 500}, Row{37, 2, 36, 36},
                         Row{11, 8, 72, 11}})
        EXPECT_EQ(SettingsExamples::clampedToRange(r.value, r.lower, r.upper), r.stored) << r.value;
}

TEST(SettingsExamples, SourceTextFamiliesKeepAMissingChoiceLast) {
    using F = HeaderBibleFontPreference::Family;
    const std::vector<F> installed{{u("Cardo"), u("Cardo")}, {u("Noto Serif"), u("Noto Serif")}};
    // An installed choice adds nothing to the list, and neither does an empty one, which means
    // that no font was chosen.
    EXPECT_EQ(SettingsExamples::sourceTextFamilies(u("Cardo"), installed), installed);
    EXPECT_EQ(SettingsExamples::sourceTextFamilies(QString(), installed), installed);
    // Only the label gets the suffix. The family keeps its plain name, so the stored choice still
    // matches it.
    const std::vector<F> withMissing{{u("Cardo"), u("Cardo")}, {u("Noto Serif"), u("Noto Serif")}, {u("SBL Hebrew"), u("SBL Hebrew (사용할 수 없음)")}};
    EXPECT_EQ(SettingsExamples::sourceTextFamilies(u("SBL Hebrew"), installed), withMissing);
}

TEST(SettingsExamples, HostFontStatusText) {
    // Zero has its own sentence, as there is nothing to count and the user needs a hint instead.
    EXPECT_EQ(SettingsExamples::scrivelFontStatusText(0),
              u("LibreOffice Writer 앱에서 사용할 글꼴을 찾지 못했습니다. LibreOffice Writer 설치 상태를 확인해 주세요."));
    EXPECT_EQ(SettingsExamples::scrivelFontStatusText(12),
              u("LibreOffice Writer에서 쓸 수 있는 글꼴 12개만 표시합니다. 선택한 글꼴은 현재 앱에 임시 등록되어 LibreOffice Writer에 전달됩니다."));
}

// Another host profile's name goes into every place the sentence names the host.
TEST(SettingsExamples, HostFontStatusTextNamesTheChosenHost) {
    const QString before = hostName();
    setHostName(u("Quillmere Test Host"));
    const QString text = SettingsExamples::scrivelFontStatusText(3);
    // The host name is global, so it is put back before the check and later tests see the original
    // value whatever the outcome.
    setHostName(before);
    EXPECT_EQ(text, u("Quillmere Test Host에서 쓸 수 있는 글꼴 3개만 표시합니다. 선택한 글꼴은 현재 앱에 임시 등록되어 Quillmere Test Host에 전달됩니다."));
}

}  // namespace
}  // namespace qm
