// Feeds arbitrary bytes to the reader of LibreOffice's clipboard document, then writes what it
// read again (as it is, pruned, and as an edit keeping every place) and reads that back.
#include "host-automation/richtext/OdfClipboardDocument.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    qm::OdfClipboardDocument::Limits limits;
    limits.maxPackageBytes = 1 << 20;
    limits.maxPartBytes = 1 << 20;
    limits.maxNodes = 20000;
    limits.maxCharacters = 1 << 16;
    const auto document = qm::OdfClipboardDocument::read(input, limits);
    if (!document) return 0;
    const qm::AttributedText& text = document->text();
    qsizetype covered = 0;
    for (const auto& run : text.runs()) {
        if (run.range.location != covered) std::abort();
        covered = run.range.end();
    }
    if (covered != text.length()) std::abort();
    // What it wrote reads back with the same text.
    const auto pruned = qm::OdfClipboardDocument::read(document->pruned());
    if (!pruned || pruned->text().string() != text.string()) std::abort();
    if (document->isEditable()) {
        const auto edited = qm::OdfClipboardDocument::read(qm::OdfClipboardDocument::written(text, &*document));
        if (!edited) std::abort();
    }
    document->textWithLabelsOf(QStringLiteral("1. ") + text.string());
    qm::OdfClipboardDocument::written(text, nullptr);
    return 0;
}
