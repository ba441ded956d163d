#pragma once
// Hanging indents for numbered paragraphs of doctrine text: a paragraph that starts with a
// marker such as 제12조, ①, 1., 1), (1), 가., (가) or 가) gets its marker in bold, a first line
// indented by the marker's kind and following lines under the text after the marker. Only
// fonts and paragraph formats change, never the characters.
#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <optional>

class QTextDocument;

namespace doctrine {

class DoctrineParagraphLayout {
public:
    DoctrineParagraphLayout() = delete;

    // The marker pattern: ten lines, free-spacing mode, groups 1 to 6 for the six kinds.
    static const QString& pattern();

    struct Marker {
        int kind = 0;              // 1 article, 2 circled number, 3 "1.", 4 "1)", 5 "(1)"/"가.", 6 "(가)"/"가)"
        qsizetype matchStart = 0;  // blanks, marker and blanks
        qsizetype matchLength = 0;
        qsizetype markerStart = 0;  // the marker alone
        qsizetype markerLength = 0;
    };
    // The marker at the start of one paragraph's content (without its terminator).
    static std::optional<Marker> marker(const QString& paragraph);

    // min(25, 1.1 × the font's size in points).
    static double step(double pointSize);

    struct Indents {
        double firstLine = 0;
        double head = 0;  // where following lines start
    };
    // Head = the width of the whole match (marker in bold) rounded up, plus the first line's
    // indent. Tabs advance to the next multiple of tabStopDistance.
    static Indents indents(const QString& paragraph, const Marker& marker, const QFont& font,
                           double tabStopDistance = 80);

    // Lays out every paragraph (text block) of the document: numbered ones get the bold
    // marker and a copy of baseStyle with their indents; the others are left as they are.
    static void apply(QTextDocument& document, const QFont& font, const QTextBlockFormat& baseStyle);
};

}  // namespace doctrine
