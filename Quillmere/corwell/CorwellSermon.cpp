/*
 * Prepares what is shown of a sermon. The body comes from the reading text or the pages and passes
 * through the formatter either way, so numeral headings look the same from both sources. The
 * heading lines are built separately from the title, scripture and introduction fields and are not
 * part of fullText.
 */
#include "corwell/CorwellSermon.h"
#include "corwell/CorwellReadingFormatter.h"
#include "corwell/CorwellText.h"
#include <QStringList>

namespace qm {

QString CorwellSermon::derivedFullText(const std::optional<QString>& readingText,
                                       const std::vector<CorwellSermonPage>& pages) {
    if (readingText && !corwell::isBlank(*readingText)) return CorwellReadingFormatter::renderedBody(*readingText);
    QString joined;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The line breaks also keep a numeral that opens a page on a line of its own, without
        // which renderedBody would not see a heading.
        if (i > 0) joined += QStringLiteral("\n\n");
        joined += pages[i].text;
    }
    return CorwellReadingFormatter::renderedBody(joined);
}

const CorwellSermonPage* CorwellSermon::page(std::optional<int64_t> number) const {
    if (!number) return pages.empty() ? nullptr : &pages.front();
    for (const auto& p : pages)
        if (p.page == *number) return &p;
    return nullptr;
}

QString CorwellSermon::readingHeader() const {
    QStringList lines;
    lines << QStringLiteral("<코웰설교전집> [설교") + QString::number(number) + u']';
    QString titleLine = QStringLiteral("제목: ") + corwell::trimmed(koreanTitle);
    const QString english = englishTitle ? corwell::trimmed(*englishTitle) : QString();
    if (!english.isEmpty()) titleLine += u'(' + english + u')';
    lines << titleLine;
    QString textLine = scriptureText ? corwell::trimmed(*scriptureText) : QString();
    const QString reference = scripture ? corwell::trimmed(*scripture) : QString();
    // With scriptureText "A" and scripture "B" the line becomes "본문: A [B]"; with scripture alone,
    // "본문: [B]"; with both blank it is left out.
    if (!reference.isEmpty()) textLine += (textLine.isEmpty() ? QString() : QStringLiteral(" ")) + u'[' + reference + u']';
    if (!textLine.isEmpty()) lines << QStringLiteral("본문: ") + textLine;
    const QString note = introduction ? corwell::trimmed(*introduction) : QString();
    if (!note.isEmpty()) lines << QStringLiteral("해설: ") + note;
    return lines.join(QStringLiteral("\n\n"));
}

}  // namespace qm
