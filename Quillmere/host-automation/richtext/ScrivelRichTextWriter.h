#pragma once
// The two rich renditions the host gets when styled text is pasted in a named host font:
// a small RTF dialect in code page 949 (written by RtfWriter) and an office-style XHTML fragment.
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>
#include <QString>

namespace qm {

class ScrivelRichTextWriter {
public:
    ScrivelRichTextWriter() = delete;

    static QByteArray rtfData(const AttributedText& text, const QString& scwFontName);
    static QByteArray xhtmlData(const AttributedText& text, const QString& scwFontName);
    static const QString& scwXHTMLType();

    // True when some paragraph's first-line and head indents differ by more than 0.01 pt.
    static bool needsPreciseParagraphLayout(const AttributedText& text);
    // Every paragraph gets the line-height multiple percent / 100 (0.5 for 50 or less or NaN,
    // at most 5.0) with zero line spacing and minimum and maximum line height.
    static AttributedText applyingLineSpacingPercent(double percent, const AttributedText& text);
};

}  // namespace qm
