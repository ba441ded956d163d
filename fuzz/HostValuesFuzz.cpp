// Feeds arbitrary bytes to the two readers of what the host side hands over: a text attribute
// value the host reports (the line height at the cursor) and the host profile file.
#include "host-automation/ScrivelHostProfileConfig.h"
#include "host-automation/ScrivelLineSpacingReader.h"

#include <QByteArray>
#include <QString>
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
    return 0;
}
