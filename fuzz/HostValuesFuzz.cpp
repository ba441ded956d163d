// Feeds arbitrary bytes to the readers of what the host side hands over: a text attribute
// value the host reports (the line height at the cursor), the host profile file, and the text
// and paragraphs the host reports after a write.
#include "host-automation/ScrivelHostProfileConfig.h"
#include "host-automation/ScrivelLineSpacingReader.h"
#include "host-automation/ScrivelWriteReadBack.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // A percent comes back only within the range the insertion applies.
    if (const auto percent = qm::ScrivelLineSpacingReader::percentFromTextAttribute(QString::fromUtf8(bytes)))
        if (!(*percent >= 50 && *percent <= 500)) std::abort();

    // Any file gives a known profile; a file that was not used says why.
    const auto choice = qm::ScrivelHostProfileConfig::choose(std::nullopt, bytes);
    if (!qm::ScrivelHostProfile::named(choice.profile.name)) std::abort();
    if (choice.profile.accessibilityCallTimeout.count() < 1 || choice.profile.accessibilityCallTimeout.count() > 60000)
        std::abort();

    // The read-back: the bytes split at NUL into the written text, the host's text and the
    // paragraphs before it; a read-back that shows the write paragraph by paragraph needs a
    // write that broke a paragraph (a line feed, a carriage return, a line or paragraph
    // separator: the host may publish any of them as a paragraph).
    const QList<QByteArray> parts = bytes.split('\0');
    const QString expected = QString::fromUtf8(parts.value(0));
    qm::HostTextReadBack readBack{QString::fromUtf8(parts.value(1)), qm::DocumentTextRange{qsizetype(size) % 7, 0}, {}};
    for (qsizetype i = 2; i < parts.size(); ++i) readBack.preceding << QString::fromUtf8(parts[i]);
    const int64_t caret = expected.size() - int64_t(size % 3);
    const QString beforeCaret = expected.left(qsizetype(std::max<int64_t>(caret, 0)));
    const bool broke = std::any_of(beforeCaret.begin(), beforeCaret.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
    });
    if (qm::writeShownInReadBack(expected, caret, readBack) == qm::WriteReadBack::byParagraph && !broke) std::abort();
    return 0;
}
