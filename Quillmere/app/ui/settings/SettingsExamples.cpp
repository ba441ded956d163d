/*
 * Builds the sample texts shown on the settings cards and tidies stored or typed values before a
 * control shows or writes them. The functions keep no state between calls, apart from one sample
 * sermon built on first use, so a card can call them again after each change. The number helpers
 * differ in how they treat values that are not finite.
 */
#include "app/ui/settings/SettingsExamples.h"

#include "host-automation/HostName.h"

#include "corwell/CorwellCitationFormatter.h"
#include "corwell/CorwellReadingFormatter.h"
#include "corwell/CorwellSermon.h"
#include <algorithm>
#include <cmath>

namespace qm::SettingsExamples {

namespace {
CorwellSermon settingsSampleSermon() {
    CorwellSermon s;
    s.number = 123;
    s.volume = 7;
    s.startPage = 29;
    s.endPage = 42;
    s.koreanTitle = QStringLiteral("옛날에 대하여");
    s.englishTitle = QStringLiteral("Of Former Times");
    s.scripture = QStringLiteral("전도서 7장 10절");
    s.pages = {CorwellSermonPage{29, QStringLiteral("예시 본문")}};
    s.fullText = CorwellReadingFormatter::renderedBody(s.pages.front().text);
    return s;
}
}  // namespace

QString corwellCitationExample(const CorwellCitationPreferences& preferences) {
    // Built on the first call and reused, so a preference change only formats the same sermon
    // again.
    static const CorwellSermon sample = settingsSampleSermon();
    return CorwellCitationFormatter::citation(sample, 29, preferences);
}

QString bibleReferenceExample(const QString& translationTitle, BibleReferenceDisplayStyle style, bool includesTranslation) {
    QString out = QStringLiteral("[");
    if (includesTranslation) out += translationTitle + QStringLiteral(" · ");
    out += style == BibleReferenceDisplayStyle::compact ? QStringLiteral("창12:2-6") : QStringLiteral("창세기 12장 2절 ~ 6절");
    return out + QStringLiteral("]");
}

QString bibleBodyPreview(BibleBodyLayout layout, bool showsVerseNumbers, BibleContinuousVerseNumberStyle style) {
    // The paragraph layout returns before the other two arguments are read: its numbers are fixed
    // text, whatever showsVerseNumbers and style say.
    if (layout == BibleBodyLayout::paragraphs)
        return QStringLiteral("16. 하나님이 세상을 이처럼 사랑하사\n17. 하나님이 그 아들을 세상에 보내신 것은");
    if (!showsVerseNumbers) return QStringLiteral("하나님이 세상을 이처럼 사랑하사 하나님이 그 아들을 세상에 보내신 것은");
    return marker(style, 16) + QStringLiteral(" 하나님이 세상을 이처럼 사랑하사 ") + marker(style, 17) +
           QStringLiteral(" 하나님이 그 아들을 세상에 보내신 것은");
}

QString scrivelFontStatusText(size_t fontCount) {
    if (fontCount == 0)
        return QStringLiteral("%1 앱에서 사용할 글꼴을 찾지 못했습니다. %1 설치 상태를 확인해 주세요.").arg(hostName());
    return QStringLiteral("%1에서 쓸 수 있는 글꼴 %2개만 표시합니다. 선택한 글꼴은 현재 앱에 임시 등록되어 %1에 전달됩니다.")
        .arg(hostName(), QString::number(qulonglong(fontCount)));
}

double clampedToRange(double value, double lower, double upper) {
    // NaN fails every comparison, so std::clamp would hand it back unchanged; infinities do clamp
    // to a bound.
    if (std::isnan(value)) return lower;
    return std::clamp(value, lower, upper);
}

double clampedSpacing(double stored, double fallback, double maximum) {
    // Infinity gives the fallback here, not the maximum. With a maximum of 20, a stored 35 gives
    // 20 and -3 gives 0.
    return std::isfinite(stored) ? std::clamp(stored, 0.0, maximum) : fallback;
}

std::vector<HeaderBibleFontPreference::Family> sourceTextFamilies(const QString& selection,
                                                                  std::vector<HeaderBibleFontPreference::Family> installed) {
    if (selection.isEmpty()) return installed;
    const bool found = std::any_of(installed.begin(), installed.end(), [&](const auto& f) { return f.name == selection; });
    // Keeps the stored choice selectable instead of letting the pop-up fall to another family;
    // only the label carries the mark, the name stays as stored.
    if (!found) installed.push_back({selection, selection + QStringLiteral(" (사용할 수 없음)")});
    return installed;
}

}  // namespace qm::SettingsExamples
