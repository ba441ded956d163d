// Feeds an arbitrary selection to every local tool. The first byte picks the tool and the
// date format; the rest is the selection's text (invalid UTF-8 becomes U+FFFD). Besides not
// crashing or hanging, the tools keep their promises: reports and insertions leave the text
// alone, the line tools answer with LF breaks only, and the scalar mappings keep the length.
#include "editing-engine/LocalEditingEngine.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qm::LocalEditingTool;
    if (size == 0) return 0;
    const auto& tools = qm::allLocalEditingTools();
    const LocalEditingTool tool = tools[data[0] % tools.size()];
    const auto format = qm::NumericDateFormat(data[0] % 5);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QString out = qm::LocalEditingEngine::transform(text, tool);
    const auto report = qm::LocalEditingEngine::report(tool, text);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'788'000'000 + int64_t(size) * 86'400, Qt::UTC);
    const auto insertion = qm::LocalEditingEngine::insertionText(tool, now, format);
    if ((report || insertion) && out != text) std::abort();

    switch (tool) {
    case LocalEditingTool::lowercaseEnglish:
    case LocalEditingTool::uppercaseEnglish:
    case LocalEditingTool::fullWidthToHalfWidth:
    case LocalEditingTool::halfWidthToFullWidth:
        if (out.size() != text.size()) std::abort();
        break;
    case LocalEditingTool::trimLines:
    case LocalEditingTool::removeBlankLines:
    case LocalEditingTool::collapseBlankLines:
    case LocalEditingTool::joinLines:
    case LocalEditingTool::bulletList:
    case LocalEditingTool::numberedList:
    case LocalEditingTool::quoteLines:
    case LocalEditingTool::sortLines:
    case LocalEditingTool::sortLinesDescending:
    case LocalEditingTool::removeDuplicateLines:
    case LocalEditingTool::reverseLines:
        if (out.contains(QLatin1Char('\r'))) std::abort();
        break;
    default:
        break;
    }
    return 0;
}
