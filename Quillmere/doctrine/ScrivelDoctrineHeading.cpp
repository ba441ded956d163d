#include "doctrine/ScrivelDoctrineHeading.h"

#include "doctrine/DoctrineTextLines.h"
#include "foundation/Regex.h"

namespace qm {
namespace {

using doctrine_text::isBlank;

// ICU patterns: "\s" is any white space and "\d" any decimal digit, not only ASCII.
const text::Regex& chapterPattern() {
    static const text::Regex r(QStringLiteral(u"^제\\s*\\d+\\s*장(?:\\s|$)"));
    return r;
}
const text::Regex& sectionPattern() {
    static const text::Regex r(QStringLiteral(u"^제\\s*\\d+\\s*절(?:\\s|$)"));
    return r;
}
const text::Regex& articlePattern() {
    static const text::Regex r(QStringLiteral(u"^(?:【[^】]+】\\s*)?제\\s*\\d+\\s*조(?:의\\s*\\d+)?"));
    return r;
}
const text::Regex& numberedPattern() {
    static const text::Regex r(QStringLiteral(u"^\\d+[.)]\\s+"));
    return r;
}

// The article's title: the match, extended through a caption in brackets that follows
// it, counting only brackets of the caption's own kind.
QString articleTitle(const QString& line, qsizetype matchEnd) {
    qsizetype i = matchEnd;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) return line.left(matchEnd);
    const QChar open = line[i];
    QChar close;
    if (open == u'(') close = u')';
    else if (open == u'（') close = u'）';
    else return line.left(matchEnd);
    int depth = 0;
    for (qsizetype j = i; j < line.size(); ++j) {
        if (line[j] == open) ++depth;
        else if (line[j] == close && --depth == 0) return line.left(j + 1);
    }
    return line.left(matchEnd);
}

bool startsHeadingCandidate(QStringView s) {
    const QChar c = s.front();
    if (c == u'제' || c == u'【') return true;
    char32_t cp = c.unicode();
    if (c.isHighSurrogate() && s.size() > 1 && s[1].isLowSurrogate()) cp = QChar::surrogateToUcs4(c, s[1]);
    return QChar::category(cp) == QChar::Number_DecimalDigit;
}

}  // namespace

std::vector<ScrivelDoctrineHeading> ScrivelDoctrineHeading::parse(const QString& body) {
    std::vector<ScrivelDoctrineHeading> out;
    const qsizetype bodyLength = body.size();
    const QChar* s = body.constData();
    for (const auto& line : doctrine_text::lines(body)) {
        qsizetype offset = 0;
        const QStringView trimmedView = doctrine_text::trimBlanks(QStringView(body).mid(line.start, line.length), &offset);
        // Every pattern starts with 제, 【 or a digit; other lines cost no regex.
        if (trimmedView.isEmpty() || !startsHeadingCandidate(trimmedView)) continue;
        const QString trimmed = trimmedView.toString();

        // Only a line starting with 제 can be a chapter or a section, and only one starting
        // with 제 or 【 an article; the patterns are still tried in their order.
        const bool je = trimmed.front() == u'제';
        const bool bracket = trimmed.front() == u'【';
        ScrivelDoctrineHeading h;
        if (je && chapterPattern().firstMatch(trimmed)) {
            h.level = 1;
            h.title = trimmed;
        } else if (je && sectionPattern().firstMatch(trimmed)) {
            h.level = 2;
            h.title = trimmed;
        } else if (auto m = (je || bracket) ? articlePattern().firstMatch(trimmed) : std::nullopt) {
            h.level = 3;
            h.title = articleTitle(trimmed, m->range.end());
        } else if (numberedPattern().firstMatch(trimmed)) {
            // A character is at least one UTF-16 unit, so only longer lines need counting.
            if (trimmed.size() > maximumNumberedItemLength && text::graphemeCount(trimmed) > maximumNumberedItemLength)
                continue;
            h.level = 3;
            h.title = trimmed;
            // Raw UTF-16 units: a blank line is two line feeds, whatever the line ends are.
            const qsizetype start = line.start, end = line.start + line.length;
            const bool blankBefore = start == 0 || (start >= 2 && s[start - 1] == u'\n' && s[start - 2] == u'\n');
            const bool blankAfter =
                end >= bodyLength - 1 || (s[end] == u'\n' && s[end + 1] == u'\n');
            h.isNumberedGroup = blankBefore && (blankAfter || trimmed.endsWith(QStringLiteral(u"특별법")) ||
                                                trimmed.endsWith(QStringLiteral(u"조치법")));
        } else {
            continue;
        }
        // The title begins the trimmed text, so its first occurrence in the line is where
        // the blanks before it end.
        h.range = {line.start + offset, h.title.size()};
        out.push_back(std::move(h));
    }
    return out;
}

std::vector<ScrivelDoctrineHeading> ScrivelDoctrineHeading::children(const ScrivelDoctrineHeading* parent, int level,
                                                                     const std::vector<ScrivelDoctrineHeading>& headings) {
    std::vector<ScrivelDoctrineHeading> out;
    if (!parent) {
        for (const auto& h : headings)
            if (h.level == level) out.push_back(h);
        return out;
    }
    const qsizetype from = parent->range.location;
    qsizetype to = -1;
    for (const auto& h : headings) {
        if (h.range.location > from && h.level <= parent->level) {
            to = h.range.location;
            break;
        }
    }
    for (const auto& h : headings) {
        if (h.level != level || h.range.location <= from) continue;
        if (to >= 0 && h.range.location >= to) continue;
        out.push_back(h);
    }
    return out;
}

}  // namespace qm
