#pragma once
// The general RTF exporter: every attribute the RTF reader understands, all text as ASCII with
// \uN escapes. Used where no host font is imposed (re-encoding edited host content).
#include "host-automation/richtext/AttributedText.h"

#include <QByteArray>

namespace qm {

class RtfWriter {
public:
    RtfWriter() = delete;
    static QByteArray rtfData(const AttributedText& text);
};

}  // namespace qm
