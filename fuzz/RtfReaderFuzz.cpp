// Feeds arbitrary bytes to the RTF reader, then runs the writers over whatever it read.
#include "host-automation/richtext/AttributedText.h"
#include "host-automation/richtext/RtfReader.h"
#include "host-automation/richtext/RtfWriter.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Most mutations would lose the signature; keep them in the reader's interesting part.
    if (!input.startsWith("{\\rtf")) input.prepend("{\\rtf1\\ansi\\ansicpg949 ");
    qm::RtfReader::Limits limits;
    limits.maxTextLength = 1 << 20;
    limits.maxAttachmentBytes = 1 << 20;
    auto text = qm::RtfReader::read(input, limits);
    if (!text) return 0;
    // Run boundaries must cover the string exactly.
    qsizetype covered = 0;
    for (const auto& run : text->runs()) {
        if (run.range.location != covered) std::abort();
        covered = run.range.end();
    }
    if (covered != text->length()) std::abort();
    qm::paragraphRanges(text->string());
    qm::ScrivelRichTextWriter::rtfData(*text, QStringLiteral("F"));
    qm::ScrivelRichTextWriter::xhtmlData(*text, QStringLiteral("F"));
    // The general exporter's output must be readable again.
    if (!qm::RtfReader::read(qm::RtfWriter::rtfData(*text))) std::abort();
    return 0;
}
