#pragma once
// Turns the plain text of a sermon material into the styled text pasted into the host:
// either the default sermon style (font, hanging indents behind verse numbers, a tab after
// each number, line spacing) or the character and paragraph formatting of a template, plus
// the Bible corrections (verse-number size in running text, right-to-left Hebrew).
#include "host-automation/StoredPasteboardItem.h"
#include "host-automation/richtext/AttributedText.h"
#include "sermon-assistant/SermonDefaultStyleLayout.h"
#include "sermon-data/SermonLookupError.h"
#include "sermon-data/SermonMaterialKind.h"
#include <QString>
#include <optional>
#include <vector>

namespace qm::SermonTextFormatter {

// "3. word" -> "3.\tword" on every line; a number not followed by white space stays.
QString bibleTextWithNumberTabs(const QString& text);

AttributedText defaultStyledText(const QString& text, SermonMaterialKind kind, const TextFont& font,
                                 const SermonDefaultStyleLayout& layout, bool usesParagraphNumbers);

// The template's paragraphs, each sampled at its first visible character, applied to the
// text's paragraphs in order (the last one repeats). Throws SermonLookupError.
AttributedText templateStyledText(const QString& text, const QString& templateName,
                                  const std::vector<StoredPasteboardItem>& templateItems);

// After a template: indents and tab stops of a Bible passage re-made (only numberTextGap
// of the layout is used).
void normalizeBibleParagraphLayout(AttributedText& text, const TextFont& fallbackFont,
                                   const SermonDefaultStyleLayout& layout, bool usesParagraphNumbers);

// Verse numbers of running text at pointSize, held to 4...72; nothing without a size.
void applyContinuousVerseNumberFont(AttributedText& text, const std::vector<TextRange>& ranges,
                                    std::optional<double> pointSize);

// Right-to-left paragraphs with the verse numbers embedded left-to-right; headings stay
// left-to-right.
void applyRightToLeftBibleLayout(AttributedText& text, const std::vector<TextRange>& continuousVerseNumberRanges);

// The widest leading "12." of the text, in whole points, at least 1.
double widestBibleMarkerWidth(const QString& text, const AttributedText& attributedText, const TextFont& fallbackFont);

// First index of the range that is not a space, tab, LF or CR; else the range's start.
qsizetype firstVisibleCharacter(const QString& text, TextRange range);

// Width of text in font, in points (device-independent pixels).
double measuredWidth(const QString& text, const TextFont& font);

}  // namespace qm::SermonTextFormatter
