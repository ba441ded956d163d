#pragma once
// The live examples and read-back rules of the settings cards, as plain functions so that
// the cards and their tests share one definition.
#include "corwell/CorwellCitationPreferences.h"
#include "sermon-data/BibleDisplayOptions.h"
#include "settings/HeaderBibleFontPreference.h"
#include <QString>
#include <vector>

namespace qm::SettingsExamples {

// The citation line of the fixed sample sermon (no. 123, vol. 7, pp. 29-42) at page 29.
QString corwellCitationExample(const CorwellCitationPreferences& preferences);
// "[개역한글 · 창세기 12장 2절 ~ 6절]" and its shorter forms.
QString bibleReferenceExample(const QString& translationTitle, BibleReferenceDisplayStyle style, bool includesTranslation);
// The two verses of John 3:16-17 as the chosen layout writes them.
QString bibleBodyPreview(BibleBodyLayout layout, bool showsVerseNumbers, BibleContinuousVerseNumberStyle style);
// The host-font line of the sermon style card.
QString scrivelFontStatusText(size_t fontCount);
// A number a control writes: below the range the lower bound, above it the upper bound.
double clampedToRange(double value, double lower, double upper);
// A slider's read-back of a stored spacing: the fallback when not finite, else clamped.
double clampedSpacing(double stored, double fallback, double maximum);
// The families of a source-text font pop-up: the installed ones, and a stored family that
// is no longer installed at the end, marked " (사용할 수 없음)".
std::vector<HeaderBibleFontPreference::Family> sourceTextFamilies(const QString& selection,
                                                                  std::vector<HeaderBibleFontPreference::Family> installed);

}  // namespace qm::SettingsExamples
