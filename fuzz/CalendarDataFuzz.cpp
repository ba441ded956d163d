// Feeds arbitrary bytes to the church calendar's readers: the integrity record, the year
// file (whose re-encoding must read back equal) and the reference parser.
#include "ZedazeZevevidoZar/CCCalendarData.h"
#include "ZedazeZevevidoZar/CCReferenceParser.h"
#include "ZedazeZevevidoZar/CCResourceIntegrity.h"
#include "foundation/Json.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        CCResourceIntegrity::decode(input);
    } catch (const qm::json::JsonDecodeError&) {
    }
    try {
        const auto year = CCCalendarData::decode(input);
        const auto again = CCCalendarData::decode(year.encode());
        if (again.days != year.days || again.periods != year.periods || again.year != year.year ||
            again.sourceRowCount != year.sourceRowCount)
            std::abort();
    } catch (const qm::json::JsonDecodeError&) {
    }
    // Short inputs are also tried as one reading notation.
    if (size <= 4096) {
        try {
            const auto alternatives = CCReferenceParser::parse(QString::fromUtf8(input));
            if (alternatives.isEmpty()) std::abort();
            for (const auto& a : alternatives)
                if (a.ranges.isEmpty()) std::abort();
        } catch (const CCReferenceError&) {
        }
    }
    return 0;
}
