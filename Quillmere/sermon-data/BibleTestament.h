/*
 * Defines the testaments together with the list used to iterate over them and their Korean raw
 * values.
 */
#pragma once
#include "RawValueEnum.h"
#include <array>

namespace qm {

// Testament tabs of the Bible quick picker.
enum class BibleTestament { oldTestament,
                            newTestament,
                            apocrypha };

// Maintained by hand: a new enumerator must be added here too, or loops over all will skip it.
template <> struct EnumCases<BibleTestament> {
    static constexpr std::array all{BibleTestament::oldTestament, BibleTestament::newTestament,
                                    BibleTestament::apocrypha};
};

inline QString rawValue(BibleTestament t) {
    switch (t) {
    case BibleTestament::oldTestament: return QStringLiteral("구약");
    case BibleTestament::newTestament: return QStringLiteral("신약");
    case BibleTestament::apocrypha: return QStringLiteral("외경");
    }
    // Reached only by a value outside the enumerators, which yields a null string.
    return {};
}

}  // namespace qm
