#pragma once
// HTML to AttributedText and back through QTextDocument. Reading never loads a resource: no
// image, style sheet or URL named by the markup is fetched, local or remote.
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>
#include <optional>

namespace qm {

class HtmlTextReader {
public:
    HtmlTextReader() = delete;
    static constexpr qsizetype kMaxInputBytes = 16 * 1024 * 1024;

    // Absent when the bytes are too large or hold no HTML markup at all.
    static std::optional<AttributedText> read(const QByteArray& html);
    // The exporter used when edited content goes back to the pasteboard.
    static QByteArray htmlData(const AttributedText& text);
};

}  // namespace qm
