#pragma once
// The attributes a run of AttributedText can carry. Absent optionals mean "not set", which the
// writers read as their documented defaults (11 pt, no indents, ...).
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace qm {

struct TextFont {
    QString family;
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextFont&) const = default;
};

struct TextColor {
    int red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const TextColor&) const = default;
};

enum class TextAlignment { Natural,
                           Left,
                           Right,
                           Center,
                           Justified };
enum class WritingDirection { Natural,
                              LeftToRight,
                              RightToLeft };

struct TabStop {
    double location = 0;
    TextAlignment alignment = TextAlignment::Left;
    bool operator==(const TabStop&) const = default;
};

// Membership of a paragraph in a table cell. A paragraph style with any cell belongs to a table;
// nested tables list the outer cell first.
struct TableCell {
    int table = 0;  // identity of the table within one text
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    bool operator==(const TableCell&) const = default;
};

struct ParagraphStyle {
    double headIndent = 0;
    double firstLineHeadIndent = 0;
    double tailIndent = 0;
    double paragraphSpacing = 0;  // after
    double paragraphSpacingBefore = 0;
    double lineSpacing = 0;
    double lineHeightMultiple = 0;  // 0: none
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    double defaultTabInterval = 0;
    std::vector<TabStop> tabStops = defaultTabStops();
    TextAlignment alignment = TextAlignment::Natural;
    WritingDirection baseWritingDirection = WritingDirection::Natural;
    std::vector<TableCell> textBlocks;

    // A new style carries twelve left stops 28 pt apart, as the macOS default style does.
    static std::vector<TabStop> defaultTabStops();
    bool operator==(const ParagraphStyle&) const = default;
};

// An embedded object (picture, file) standing at U+FFFC.
struct TextAttachment {
    QByteArray contents;
    QString fileName;
    QString typeIdentifier;  // e.g. "public.png"; empty when unknown
    bool operator==(const TextAttachment&) const = default;
};

struct TextAttributes {
    std::optional<TextFont> font;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<TextColor> foregroundColor;
    std::optional<int> underlineStyle;  // 1 single, 2 double, ...
    std::optional<int> strikethroughStyle;
    std::optional<QString> link;
    std::optional<TextAttachment> attachment;
    // Bidi embedding or override marks over the run, as a list of (direction | form << 1) values.
    std::optional<std::vector<int>> writingDirection;
    // Attributes this model does not know by name. Archives accept only plain value types here.
    QMap<QString, QVariant> custom;

    bool isEmpty() const { return *this == TextAttributes{}; }
    bool operator==(const TextAttributes&) const = default;
};

}  // namespace qm
