/*
 * Routes each local tool to the function family that carries it out and holds the regex and line
 * helpers the families share. transform() chooses through familyOf(), whereas report() and
 * insertionText() go straight to the sermon and date functions. A pattern that fails to compile
 * with std::invalid_argument is absorbed here, leaving the text unchanged or the match list empty.
 */
#include "editing-engine/LocalEditingEngine.h"
#include "editing-engine/LocalEditingEngineSupport.h"

#include "platform/Clock.h"

#include <stdexcept>

namespace qm {

using namespace local_engine;

namespace {

// Says which function handles a tool. This is not the category: dates form a family of their own,
// and symbol and convert tools share one.
enum class Family { text,
                    line,
                    number,
                    date,
                    symbol,
                    sermon };

// Tools named in the first switch are settled before their category is looked at, so the two
// switches cannot trade places.
Family familyOf(LocalEditingTool tool) {
    using T = LocalEditingTool;
    switch (tool) {
    case T::fullAge:
    case T::officialDate:
    case T::todayDate:
    case T::previousSunday:
    case T::upcomingSunday:
    case T::previousWednesday:
    case T::upcomingWednesday:
    case T::nextWeekRange:
    case T::nextMonthRange:
        return Family::date;
    case T::sortLines:
    case T::sortLinesDescending:
    case T::removeDuplicateLines:
    case T::reverseLines:
        return Family::line;
    default:
        break;
    }
    switch (category(tool)) {
    case EditingToolCategory::text: return Family::text;
    case EditingToolCategory::paragraph: return Family::line;
    case EditingToolCategory::number: return Family::number;
    case EditingToolCategory::sermon: return Family::sermon;
    case EditingToolCategory::symbol:
    case EditingToolCategory::convert:
    case EditingToolCategory::ai: break;
    }
    return Family::symbol;
}

QDateTime currentTime(const Clock* clock) {
    if (clock) return clock->now();
    // Made once, on the first call without a clock, and reused from then on.
    static const std::unique_ptr<Clock> system = makeSystemClock();
    return system->now();
}

}  // namespace

QString LocalEditingEngine::transform(const QString& text, LocalEditingTool tool, const Clock* clock) {
    switch (familyOf(tool)) {
    case Family::text: return applyTextTool(tool, text);
    case Family::line: return applyLineTool(tool, text);
    case Family::number: return applyNumberTool(tool, text);
    case Family::symbol: return applySymbolTool(tool, text);
    case Family::sermon: return applySermonTool(tool, text);
    case Family::date:
        if (tool != LocalEditingTool::fullAge && tool != LocalEditingTool::officialDate) return text;
        // Only fullAge depends on the present moment, so officialDate gets a null QDateTime and
        // the clock is not read.
        return applyDateTool(tool, text, tool == LocalEditingTool::fullAge ? currentTime(clock) : QDateTime());
    }
    return text;
}

std::optional<QString> LocalEditingEngine::report(LocalEditingTool tool, const QString& text) {
    return sermonReport(tool, text);
}

std::optional<QString> LocalEditingEngine::insertionText(LocalEditingTool tool, const QDateTime& now,
                                                         NumericDateFormat format) {
    return dateInsertion(tool, now, format);
}

namespace local_engine {

// Turns the exception for a bad pattern into an empty result, which callers must test before use.
// Exceptions of other types pass through.
std::optional<text::Regex> compiled(const QString& pattern) {
    try {
        return text::Regex(pattern);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

QString regexReplace(const QString& text, const QString& pattern, const QString& replacementTemplate) {
    const auto regex = compiled(pattern);
    if (!regex) return text;
    // The pattern has compiled by now, so this second catch covers an invalid_argument raised by
    // the replacement itself.
    try {
        return regex->replaceAll(text, replacementTemplate);
    } catch (const std::invalid_argument&) {
        return text;
    }
}

QStringList matches(const QString& text, const QString& pattern) {
    QStringList out;
    const auto regex = compiled(pattern);
    if (!regex) return out;
    for (const text::RegexMatch& m : regex->allMatches(text)) out.append(m.captured(text));
    return out;
}

QStringList normalizedLines(const QString& text) {
    QString unified = text;
    // CR LF has to go first; replacing each CR beforehand would turn "a\r\nb" into "a\n\nb" and
    // add an empty line. An empty text gives one empty line, not an empty list.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

// Later scalars of the cluster are ignored, so "e" with a combining accent gives "e". An empty
// view gives 0, and an unpaired surrogate comes back as its own code unit.
char32_t firstScalar(QStringView character) {
    if (character.isEmpty()) return 0;
    if (character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

}  // namespace local_engine
}  // namespace qm
