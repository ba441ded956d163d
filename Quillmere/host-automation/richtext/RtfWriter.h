#pragma once
// The one RTF writer of the program. By default it writes every attribute the RTF reader
// understands, all text as ASCII with \uN escapes (re-encoding edited host content). With a
// host font it writes the host's own small dialect instead: code page 949, every run in that
// one font, only sizes, indents, spacing after, line-height multiples and tab stops.
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>
#include <optional>

namespace qm {

class RtfWriter {
public:
    struct Options {
        std::optional<QString> hostFont;
    };

    RtfWriter() = delete;
    static QByteArray rtfData(const AttributedText& text, const Options& options = {});

    // Escaped RTF text of s in the host dialect: ASCII as is, EUC-KR bytes as \'hh, the rest
    // as \uN?; line breaks are dropped (paragraphs end with \par).
    static QString hostEncoded(const QString& s);
};

}  // namespace qm
