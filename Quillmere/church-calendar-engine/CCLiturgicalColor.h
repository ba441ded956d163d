#pragma once
// Liturgical colour of a day; notProvided when the source gives none.
#include "CCRawValue.h"
#include <array>
#include <utility>

enum class CCLiturgicalColor { white,
                               green,
                               purple,
                               red,
                               black,
                               notProvided };

template <> struct CCEnumCases<CCLiturgicalColor> {
    static constexpr bool listsAllCases = true;
    static constexpr std::array cases{
        std::pair{CCLiturgicalColor::white, u"white"},
        std::pair{CCLiturgicalColor::green, u"green"},
        std::pair{CCLiturgicalColor::purple, u"purple"},
        std::pair{CCLiturgicalColor::red, u"red"},
        std::pair{CCLiturgicalColor::black, u"black"},
        std::pair{CCLiturgicalColor::notProvided, u"notProvided"},
    };
};

// Korean colour name ("흰색", ...).
QString displayName(CCLiturgicalColor color);
// A drawn sample of the colour needs a border (white only, which would vanish on a light background).
bool requiresBorder(CCLiturgicalColor color);
