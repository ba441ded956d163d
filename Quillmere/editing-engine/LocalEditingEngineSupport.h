#pragma once
// The conventions every family of local tools shares, and the families' entry points.
// Internal to the engine.
#include "editing-engine/LocalEditingTool.h"
#include "editing-engine/NumericDateFormat.h"
#include "foundation/GraphemeBoundaries.h"
#include "foundation/Regex.h"
#include "foundation/Text.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace qm::local_engine {

// Every non-overlapping match of pattern replaced, in one pass, by the template ("$1" names
// a group). No options: case-sensitive, ^ and $ at the ends of the whole text. A pattern
// that does not compile leaves the text unchanged.
QString regexReplace(const QString& text, const QString& pattern, const QString& replacementTemplate);
// Every match, in text order, as the matched text; empty when the pattern does not compile.
QStringList matches(const QString& text, const QString& pattern);
// Each match replaced by what rewrite makes of its matched text (the text unchanged when the
// pattern does not compile).
template <class Rewrite> QString rewriteMatches(const QString& text, const QString& pattern, Rewrite rewrite);

// CR LF, then a lone CR, become LF; then the text is split at LF. Empty lines stay, an empty
// last one too when the text ends with a line break.
QStringList normalizedLines(const QString& text);
// Every scalar passed through transform, one for one.
template <class Transform> QString mapScalars(const QString& text, Transform transform);
// The first scalar of a character.
char32_t firstScalar(QStringView character);

// The families: each rewrites the text for its own tools and returns it unchanged for others.
QString applyTextTool(LocalEditingTool tool, const QString& text);
QString applyLineTool(LocalEditingTool tool, const QString& text);
QString applyNumberTool(LocalEditingTool tool, const QString& text);
QString applyDateTool(LocalEditingTool tool, const QString& text, const QDateTime& now);
QString applySymbolTool(LocalEditingTool tool, const QString& text);
QString applySermonTool(LocalEditingTool tool, const QString& text);
std::optional<QString> sermonReport(LocalEditingTool tool, const QString& text);
std::optional<QString> dateInsertion(LocalEditingTool tool, const QDateTime& now, NumericDateFormat format);

// --- templates ---

std::optional<text::Regex> compiled(const QString& pattern);

template <class Rewrite> QString rewriteMatches(const QString& text, const QString& pattern, Rewrite rewrite) {
    const auto regex = compiled(pattern);
    if (!regex) return text;
    return regex->replaceEach(text, [&](const text::RegexMatch& m) { return rewrite(m.captured(text)); });
}

template <class Transform> QString mapScalars(const QString& text, Transform transform) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        const char32_t mapped = transform(c);
        if (QChar::requiresSurrogates(mapped)) {
            out.append(QChar(QChar::highSurrogate(mapped)));
            out.append(QChar(QChar::lowSurrogate(mapped)));
        } else {
            out.append(QChar(char16_t(mapped)));
        }
        i += width;
    }
    return out;
}

}  // namespace qm::local_engine
