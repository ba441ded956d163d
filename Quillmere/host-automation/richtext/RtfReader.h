#pragma once
// A bounded RTF reader: text in its code pages, character and paragraph properties, tables as
// table membership, pictures and objects as attachments at U+FFFC, hyperlink fields as links.
// Input comes from other programs, so every size it reads is capped and nesting is limited.
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>
#include <optional>

namespace qm {

class RtfReader {
public:
    struct Limits {
        qsizetype maxInputBytes = 64 * 1024 * 1024;
        int maxGroupDepth = 200;
        qsizetype maxTextLength = 8 * 1024 * 1024;
        qsizetype maxAttachmentBytes = 32 * 1024 * 1024;  // all attachments together
        int maxTableEntries = 4096;                       // fonts, colours
    };

    // Absent when the bytes are not RTF or break a limit.
    static std::optional<AttributedText> read(const QByteArray& rtf, const Limits& limits);
    static std::optional<AttributedText> read(const QByteArray& rtf) { return read(rtf, Limits{}); }
};

}  // namespace qm
