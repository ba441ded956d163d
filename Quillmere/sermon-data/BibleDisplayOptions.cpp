/*
 * Maps the display options to the Korean strings they are persisted by, and formats the verse
 * number marks of running text. A changed string would no longer match a value stored earlier.
 */
#include "BibleDisplayOptions.h"

namespace qm {

QString rawValue(BibleReferenceDisplayStyle v) {
    // Any value other than full reads as the abbreviation, so a third style would need a case of
    // its own here.
    return v == BibleReferenceDisplayStyle::full ? QStringLiteral("전체 이름") : QStringLiteral("줄임말");
}

QString rawValue(BibleBodyLayout v) {
    return v == BibleBodyLayout::paragraphs ? QStringLiteral("문단형") : QStringLiteral("줄글형");
}

QString rawValue(BibleContinuousVerseNumberStyle v) {
    switch (v) {
    case BibleContinuousVerseNumberStyle::verseSuffix: return QStringLiteral("16절");
    case BibleContinuousVerseNumberStyle::period: return QStringLiteral("16.");
    case BibleContinuousVerseNumberStyle::numberOnly: return QStringLiteral("16");
    }
    return {};
}

QString rawValue(SermonLineSpacingMode v) {
    return v == SermonLineSpacingMode::document ? QStringLiteral("용지 설정에 맞춤") : QStringLiteral("직접 설정");
}

QString rawValue(HebrewPreviewAlignment v) {
    return v == HebrewPreviewAlignment::left ? QStringLiteral("왼쪽 정렬") : QStringLiteral("오른쪽 정렬");
}

QString rawValue(HebrewVerseNumberPosition v) {
    return v == HebrewVerseNumberPosition::left ? QStringLiteral("왼쪽") : QStringLiteral("오른쪽");
}

// Applies the style to a real number, where rawValue shows the fixed example: verse 3 gives "3절",
// "3." or "3".
QString marker(BibleContinuousVerseNumberStyle style, int64_t verse) {
    const QString n = QString::number(verse);
    switch (style) {
    case BibleContinuousVerseNumberStyle::verseSuffix: return n + QStringLiteral("절");
    case BibleContinuousVerseNumberStyle::period: return n + QLatin1Char('.');
    case BibleContinuousVerseNumberStyle::numberOnly: return n;
    }
    // A style outside the enumeration falls back to the bare number.
    return n;
}

}  // namespace qm
