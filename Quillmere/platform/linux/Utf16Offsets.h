#pragma once
// AT-SPI counts text offsets in characters (Unicode code points); the rest of the program
// counts UTF-16 code units, as QString does. Some toolkits (Qt 6.4 among them) report UTF-16
// units over AT-SPI anyway, so the unit is worked out per text from its reported length.
#include <QString>
#include <optional>

namespace qm {

// UTF-16 offset of the code-point offset `codePoints` in `text`; absent when negative or
// past the end. A lone surrogate counts as one code point.
std::optional<int> utf16FromCodePoints(const QString& text, int codePoints);

// Code-point offset of the UTF-16 offset `utf16`; absent when negative, past the end, or
// between the two halves of a surrogate pair.
std::optional<int> codePointsFromUtf16(const QString& text, int utf16);

// Number of code points in `text`.
int codePointCount(const QString& text);

// A whole text as an application published it, with the unit its offsets are counted in.
class TextOffsetMap {
public:
    enum class Unit { CodePoints,
                      Utf16 };

    // `reportedCount` is the application's character count for `text`. The unit is the one
    // whose length matches; absent when neither does (the text changed between the reads).
    static std::optional<TextOffsetMap> forText(const QString& text, int reportedCount);

    const QString& text() const { return m_text; }
    Unit unit() const { return m_unit; }
    // An application offset as UTF-16; absent when out of range.
    std::optional<int> toUtf16(int offset) const;
    // A UTF-16 offset as an application offset; absent when out of range or inside a pair.
    std::optional<int> fromUtf16(int utf16) const;

private:
    TextOffsetMap(QString text, Unit unit) : m_text(std::move(text)), m_unit(unit) {}
    QString m_text;
    Unit m_unit;
};

}  // namespace qm
