/*
 * Puts together a bracketed sermon citation in fixed order: number, a label in angle brackets,
 * then volume and pages. The label comes from title() and the scripture, both trimmed, and falls
 * away when it is empty.
 */
#include "corwell/CorwellCitationFormatter.h"
#include "corwell/CorwellSermon.h"
#include "corwell/CorwellText.h"

namespace qm {

namespace {

QString trimmedOrEmpty(const std::optional<QString>& s) { return s ? corwell::trimmed(*s) : QString(); }

}  // namespace

QString CorwellCitationFormatter::title(const CorwellSermon& sermon, CorwellTitleLanguage language) {
    const QString korean = corwell::trimmed(sermon.koreanTitle);
    const QString english = trimmedOrEmpty(sermon.englishTitle);
    switch (language) {
    case CorwellTitleLanguage::korean: return korean;
    // A blank English title falls back to the Korean one, so the result is empty only when the
    // Korean is blank as well.
    case CorwellTitleLanguage::english: return english.isEmpty() ? korean : english;
    case CorwellTitleLanguage::both: return english.isEmpty() ? korean : korean + QStringLiteral(" / ") + english;
    }
    return korean;
}

QString CorwellCitationFormatter::citation(const CorwellSermon& sermon, std::optional<int64_t> page,
                                           const CorwellCitationPreferences& preferences) {
    QString out = QStringLiteral("[코웰설교 ") + QString::number(sermon.number) + u'번';
    QString label = preferences.includesTitle ? title(sermon, preferences.titleLanguage) : QString();
    const QString scripture = trimmedOrEmpty(sermon.scripture);
    // Scripture goes in parentheses after a title, but fills the angle brackets by itself when the
    // title is switched off or blank.
    if (preferences.includesScripture && !scripture.isEmpty())
        label = label.isEmpty() ? scripture : label + u'(' + scripture + u')';
    if (!label.isEmpty()) out += QStringLiteral(" <") + label + u'>';
    if (preferences.includesPage) {
        out += QStringLiteral(", ") + QString::number(sermon.volume) + QStringLiteral("권 ");
        out += page ? QString::number(*page)
                    : QString::number(sermon.startPage) + u'~' + QString::number(sermon.endPage);
        out += u'쪽';
    }
    out += u']';
    return out;
}

}  // namespace qm
