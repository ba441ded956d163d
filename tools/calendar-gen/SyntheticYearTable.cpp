/*
 * Holds the 2026 source table as literal data: a list of dated rows with colours, commemorations
 * and reading bundles, and a list of periods. Two small helpers build the common bundle, so a day
 * stays on one line. The readings are plain notation strings that nothing here checks, so a
 * mistyped passage shows only when the strings are parsed. Rows carry month and day but no year,
 * yet they fit 2026 alone: every Sunday of that year has a row, from January 4 to December 27.
 * Both lists are built on first use and then shared by reference.
 */
#include "SyntheticYearTable.h"

namespace calendar_gen {

namespace {

using K = CCReadingKind;
using C = CCLiturgicalColor;

// Pairs the notations with their kinds in a fixed order. The parameters share one type, so two
// swapped arguments still compile and put a passage under the wrong kind. A kind names the slot,
// not the book: on December 13 the psalm slot offers Luke 1:46b-55 as its alternative, and on
// Easter Day the first reading comes from Acts.
std::vector<ReadingRow> four(const char8_t* first, const char8_t* psalm, const char8_t* epistle,
                             const char8_t* gospel) {
    // Each row stores the pointer, not the text. String literals last as long as the program, so
    // that holds; a pointer into a temporary string would dangle.
    return {{K::first, first}, {K::psalm, psalm}, {K::epistle, epistle}, {K::gospel, gospel}};
}

// The week's common readings.
BundleRow lectionary(const char8_t* first, const char8_t* psalm, const char8_t* epistle, const char8_t* gospel) {
    // The false marks the bundle as not dedicated. A further set for the same day follows this one
    // under its own id, like the "dawn" set of Easter Day, which has only a gospel. December 24
    // has no common readings and passes four() straight to a bundle called "eve".
    return {"lectionary", u8"성서일과", false, four(first, psalm, epistle, gospel)};
}

}  // namespace

// Rows run in rising date order and no date occurs twice. Missing data takes several forms that
// readers must handle: June 25 has an empty bundle list and the colour notProvided, December 31
// has that colour too but does have readings, and December 24 has an empty season string. Bundle
// ids are unique only within a day, since "dawn" is on both Easter Day and Christmas Day, so
// finding a bundle takes the date as well.
const std::vector<DayRow>& dayRows() {
    // The notations come in several forms. "혹은" separates alternatives, a letter after a verse
    // takes part of it, and parentheses hold optional verses. After a comma come more verses of
    // the same chapter, as in "72:1-7, 10-14", or a new chapter, as in "2:15-17, 3:1-7". A range
    // can cross chapters, as in "5:20b-6:10". Two rows have another range sign than the hyphen:
    // January 18 a tilde, September 13 an en dash, written as an escape so that it can be told
    // from a hyphen.
    static const std::vector<DayRow> rows = {
        {1, 1, u8"새해 첫날", "new-year", C::white, {}, {lectionary(u8"전도서 3:1-13", u8"시편 8", u8"요한계시록 21:1-6a", u8"마태복음 25:31-46")}},
        {1, 4, u8"성탄절 후 제2주", "new-year-sunday", C::white, {}, {lectionary(u8"예레미야 31:7-14", u8"시편 147:12-20", u8"에베소서 1:3-14", u8"요한복음 1:1-18")}},
        {1, 6, u8"주현절", "epiphany", C::white, {}, {lectionary(u8"이사야 60:1-6", u8"시편 72:1-7, 10-14", u8"에베소서 3:1-12", u8"마태복음 2:1-12")}},
        {1, 11, u8"주현절 후 제1주", "baptism", C::white, {}, {lectionary(u8"이사야 42:1-9", u8"시편 29", u8"사도행전 10:34-43", u8"마태복음 3:13-17")}},
        {1, 18, u8"주현절 후 제2주", nullptr, C::green, {}, {lectionary(u8"이사야 49:1-7", u8"시편 40:1-11", u8"고린도전서 1:1-9", u8"요한복음 1:29~42")}},
        {1, 25, u8"주현절 후 제3주", nullptr, C::green, {}, {lectionary(u8"이사야 9:1-4", u8"시편 27:1, 4-9", u8"고린도전서 1:10-18", u8"마태복음 4:12-23")}},
        {2, 1, u8"주현절 후 제4주", nullptr, C::green, {}, {lectionary(u8"미가 6:1-8", u8"시편 15", u8"고린도전서 1:18-31", u8"마태복음 5:1-12")}},
        {2, 8, u8"주현절 후 제5주", nullptr, C::green, {}, {lectionary(u8"이사야 58:1-9a (9b-12)", u8"시편 112:1-9 (10)", u8"고린도전서 2:1-12 (13-16)", u8"마태복음 5:13-20")}},
        {2, 15, u8"산상변모주일", "transfiguration", C::white, {}, {lectionary(u8"출애굽기 24:12-18", u8"시편 2 혹은 시편 99", u8"베드로후서 1:16-21", u8"마태복음 17:1-9")}},
        {2, 18, u8"성회수요일", "ash-wednesday", C::purple, {}, {lectionary(u8"요엘 2:1-2, 12-17", u8"시편 51:1-17", u8"고린도후서 5:20b-6:10", u8"마태복음 6:1-6, 16-21")}},
        {2, 22, u8"사순절 제1주", nullptr, C::purple, {}, {lectionary(u8"창세기 2:15-17, 3:1-7", u8"시편 32", u8"로마서 5:12-19", u8"마태복음 4:1-11")}},
        {3, 1, u8"사순절 제2주", nullptr, C::purple, {{"march-first", u8"삼일절 기념주일"}}, {lectionary(u8"창세기 12:1-4a", u8"시편 121", u8"로마서 4:1-5, 13-17", u8"요한복음 3:1-17")}},
        {3, 8, u8"사순절 제3주", nullptr, C::purple, {}, {lectionary(u8"출애굽기 17:1-7", u8"시편 95", u8"로마서 5:1-11", u8"요한복음 4:5-42")}},
        {3, 15, u8"사순절 제4주", nullptr, C::purple, {}, {lectionary(u8"사무엘상 16:1-13", u8"시편 23", u8"에베소서 5:8-14", u8"요한복음 9:1-41")}},
        {3, 22, u8"사순절 제5주", nullptr, C::purple, {}, {lectionary(u8"에스겔 37:1-14", u8"시편 130", u8"로마서 8:6-11", u8"요한복음 11:1-45")}},
        {3, 29, u8"사순절 제6주", "palm-sunday", C::red, {{"passion-sunday", u8"고난주일"}}, {lectionary(u8"이사야 50:4-9a", u8"시편 31:9-16", u8"빌립보서 2:5-11", u8"마태복음 26:14-27:66 혹은 마태복음 27:11-54"), {"palms", u8"종려 행렬", false, {{K::psalm, u8"시편 118:1-2, 19-29"}, {K::gospel, u8"마태복음 21:1-11"}}}}},
        {4, 2, u8"성목요일", "maundy-thursday", C::white, {}, {lectionary(u8"출애굽기 12:1-4 (5-10), 11-14", u8"시편 116:1-2, 12-19", u8"고린도전서 11:23-26", u8"요한복음 13:1-17, 31b-35")}},
        {4, 3, u8"성금요일", "good-friday", C::black, {}, {lectionary(u8"이사야 52:13-53:12", u8"시편 22", u8"히브리서 10:16-25", u8"요한복음 18:1-19:42")}},
        {4, 5, u8"부활주일", "easter", C::white, {}, {lectionary(u8"사도행전 10:34-43 혹은 예레미야 31:1-6", u8"시편 118:1-2, 14-24", u8"골로새서 3:1-4", u8"요한복음 20:1-18 혹은 마태복음 28:1-10"), {"dawn", u8"부활절 새벽예배", true, {{K::gospel, u8"마태복음 28:1-10"}}}}},
        {4, 12, u8"부활절 제2주", nullptr, C::white, {}, {lectionary(u8"사도행전 2:14a, 22-32", u8"시편 16", u8"베드로전서 1:3-9", u8"요한복음 20:19-31")}},
        {4, 19, u8"부활절 제3주", nullptr, C::white, {}, {lectionary(u8"사도행전 2:14a, 36-41", u8"시편 116:1-4, 12-19", u8"베드로전서 1:17-23", u8"누가복음 24:13-35")}},
        {4, 26, u8"부활절 제4주", nullptr, C::white, {}, {lectionary(u8"사도행전 2:42-47", u8"시편 23", u8"베드로전서 2:19-25", u8"요한복음 10:1-10")}},
        {5, 3, u8"부활절 제5주", "children", C::white, {}, {lectionary(u8"사도행전 7:55-60", u8"시편 31:1-5, 15-16", u8"베드로전서 2:2-10", u8"요한복음 14:1-14"), {"children", u8"어린이주일 본문", true, {{K::first, u8"사무엘상 3:1-10"}, {K::gospel, u8"마가복음 10:13-16"}}}}},
        {5, 10, u8"부활절 제6주", "parents", C::white, {}, {lectionary(u8"사도행전 17:22-31", u8"시편 66:8-20", u8"베드로전서 3:13-22", u8"요한복음 14:15-21"), {"parents", u8"어버이주일 본문", true, {{K::first, u8"출애굽기 20:12"}, {K::epistle, u8"에베소서 6:1-4"}, {K::gospel, u8"누가복음 2:41-52"}}}}},
        {5, 14, u8"승천일", "ascension-day", C::white, {}, {lectionary(u8"사도행전 1:1-11", u8"시편 47", u8"에베소서 1:15-23", u8"누가복음 24:44-53")}},
        {5, 17, u8"부활절 제7주", "ascension-sunday", C::white, {}, {lectionary(u8"사도행전 1:6-14", u8"시편 68:1-10, 32-35", u8"베드로전서 4:12-14, 5:6-11", u8"요한복음 17:1-11")}},
        {5, 24, u8"성령강림주일", "pentecost", C::red, {{"corwell-conversion", u8"코웰회심기념주일"}}, {lectionary(u8"사도행전 2:1-21 혹은 민수기 11:24-30", u8"시편 104:24-34, 35b", u8"고린도전서 12:3b-13", u8"요한복음 20:19-23 혹은 요한복음 7:37-39")}},
        {5, 31, u8"삼위일체주일", "trinity", C::white, {}, {lectionary(u8"창세기 1:1-2:4a", u8"시편 8", u8"고린도후서 13:11-13", u8"마태복음 28:16-20")}},
        {6, 7, u8"성령강림절 후 제2주", nullptr, C::green, {}, {lectionary(u8"창세기 12:1-9", u8"시편 33:1-12", u8"로마서 4:13-25", u8"마태복음 9:9-13, 18-26")}},
        {6, 14, u8"성령강림절 후 제3주", nullptr, C::green, {}, {lectionary(u8"창세기 18:1-15 (21:1-7)", u8"시편 116:1-2, 12-19", u8"로마서 5:1-8", u8"마태복음 9:35-10:8 (9-23)")}},
        {6, 21, u8"성령강림절 후 제4주", nullptr, C::green, {}, {lectionary(u8"창세기 21:8-21", u8"시편 86:1-10, 16-17", u8"로마서 6:1b-11", u8"마태복음 10:24-39")}},
        {6, 25, u8"6·25 전쟁 기념일", nullptr, C::notProvided, {{"peace-prayer", u8"한반도 평화를 위한 기도일"}}, {}},
        {6, 28, u8"성령강림절 후 제5주", nullptr, C::green, {}, {lectionary(u8"창세기 22:1-14", u8"시편 13", u8"로마서 6:12-23", u8"마태복음 10:40-42")}},
        {7, 5, u8"성령강림절 후 제6주", "harvest-firstfruits", C::green, {}, {lectionary(u8"창세기 24:34-38, 42-49, 58-67", u8"시편 45:10-17", u8"로마서 7:15-25a", u8"마태복음 11:16-19, 25-30"), {"firstfruits", u8"맥추감사주일 본문", true, {{K::first, u8"출애굽기 23:14-17"}, {K::psalm, u8"시편 65:9-13"}, {K::gospel, u8"누가복음 12:13-21"}}}}},
        {7, 12, u8"성령강림절 후 제7주", nullptr, C::green, {}, {lectionary(u8"창세기 25:19-34", u8"시편 119:105-112", u8"로마서 8:1-11", u8"마태복음 13:1-9, 18-23")}},
        {7, 19, u8"성령강림절 후 제8주", nullptr, C::green, {}, {lectionary(u8"창세기 28:10-19a", u8"시편 139:1-12, 23-24", u8"로마서 8:12-25", u8"마태복음 13:24-30, 36-43")}},
        {7, 26, u8"성령강림절 후 제9주", nullptr, C::green, {}, {lectionary(u8"창세기 29:15-28", u8"시편 105:1-11, 45b", u8"로마서 8:26-39", u8"마태복음 13:31-33, 44-52")}},
        {8, 2, u8"성령강림절 후 제10주", nullptr, C::green, {}, {lectionary(u8"창세기 32:22-31", u8"시편 17:1-7, 15", u8"로마서 9:1-5", u8"마태복음 14:13-21")}},
        {8, 9, u8"성령강림절 후 제11주", nullptr, C::green, {}, {lectionary(u8"창세기 37:1-4, 12-28", u8"시편 105:1-6, 16-22, 45b", u8"로마서 10:5-15", u8"마태복음 14:22-33")}},
        {8, 16, u8"성령강림절 후 제12주", nullptr, C::green, {{"liberation-day", u8"광복절 감사주일"}}, {lectionary(u8"창세기 45:1-15", u8"시편 133", u8"로마서 11:1-2a, 29-32", u8"마태복음 15:10-28")}},
        {8, 23, u8"성령강림절 후 제13주", nullptr, C::green, {}, {lectionary(u8"출애굽기 1:8-2:10", u8"시편 124", u8"로마서 12:1-8", u8"마태복음 16:13-20")}},
        {8, 30, u8"성령강림절 후 제14주", nullptr, C::green, {}, {lectionary(u8"출애굽기 3:1-15", u8"시편 105:1-6, 23-26, 45b", u8"로마서 12:9-21", u8"마태복음 16:21-28")}},
        {9, 6, u8"성령강림절 후 제15주", nullptr, C::green, {}, {lectionary(u8"출애굽기 12:1-14", u8"시편 149", u8"로마서 13:8-14", u8"마태복음 18:15-20")}},
        {9, 13, u8"성령강림절 후 제16주", nullptr, C::green, {}, {lectionary(u8"출애굽기 14:19-31", u8"시편 114", u8"로마서 14:1\u201312", u8"마태복음 18:21-35")}},
        {9, 20, u8"성령강림절 후 제17주", nullptr, C::green, {}, {lectionary(u8"출애굽기 16:2-15", u8"시편 105:1-6, 37-45", u8"빌립보서 1:21-30", u8"마태복음 20:1-16")}},
        {9, 27, u8"성령강림절 후 제18주", nullptr, C::green, {}, {lectionary(u8"출애굽기 17:1-7", u8"시편 78:1-4, 12-16", u8"빌립보서 2:1-13", u8"마태복음 21:23-32")}},
        {10, 4, u8"성령강림절 후 제19주", nullptr, C::green, {}, {lectionary(u8"출애굽기 20:1-4, 7-9, 12-20", u8"시편 19", u8"빌립보서 3:4b-14", u8"마태복음 21:33-46")}},
        {10, 11, u8"성령강림절 후 제20주", "laity", C::green, {}, {lectionary(u8"출애굽기 32:1-14", u8"시편 106:1-6, 19-23", u8"빌립보서 4:1-9", u8"마태복음 22:1-14")}},
        {10, 18, u8"성령강림절 후 제21주", nullptr, C::green, {}, {lectionary(u8"출애굽기 33:12-23", u8"시편 99", u8"데살로니가전서 1:1-10", u8"마태복음 22:15-22")}},
        {10, 25, u8"성령강림절 후 제22주", "reformation-sunday", C::red, {}, {lectionary(u8"신명기 34:1-12", u8"시편 90:1-6, 13-17", u8"데살로니가전서 2:1-8", u8"마태복음 22:34-46"), {"reformation", u8"종교개혁주일 본문", true, {{K::first, u8"하박국 2:1-4"}, {K::epistle, u8"로마서 3:19-28"}, {K::gospel, u8"요한복음 8:31-36"}}}}},
        {11, 1, u8"모든 성도 주일", "all-saints", C::white, {}, {lectionary(u8"요한계시록 7:9-17", u8"시편 34:1-10, 22", u8"요한일서 3:1-3", u8"마태복음 5:1-12")}},
        {11, 8, u8"성령강림절 후 제24주", nullptr, C::green, {}, {lectionary(u8"여호수아 24:1-3a, 14-25", u8"시편 78:1-7", u8"데살로니가전서 4:13-18", u8"마태복음 25:1-13")}},
        {11, 15, u8"성령강림절 후 제25주", "thanksgiving", C::green, {}, {lectionary(u8"사사기 4:1-7", u8"시편 123", u8"데살로니가전서 5:1-11", u8"마태복음 25:14-30"), {"thanksgiving", u8"추수감사주일 본문", true, {{K::first, u8"신명기 26:1-11"}, {K::psalm, u8"시편 100"}, {K::epistle, u8"빌립보서 4:4-9"}, {K::gospel, u8"누가복음 17:11-19"}}}}},
        {11, 22, u8"왕국주일", "christ-king", C::white, {}, {lectionary(u8"에스겔 34:11-16, 20-24", u8"시편 100 혹은 시편 95:1-7a", u8"에베소서 1:15-23", u8"마태복음 25:31-46")}},
        {11, 29, u8"대림절 제1주", "advent-start", C::purple, {}, {lectionary(u8"이사야 64:1-9", u8"시편 80:1-7, 17-19", u8"고린도전서 1:3-9", u8"마가복음 13:24-37")}},
        {12, 6, u8"대림절 제2주", nullptr, C::purple, {}, {lectionary(u8"이사야 40:1-11", u8"시편 85:1-2, 8-13", u8"베드로후서 3:8-15a", u8"마가복음 1:1-8")}},
        {12, 13, u8"대림절 제3주", nullptr, C::purple, {}, {lectionary(u8"이사야 61:1-4, 8-11", u8"시편 126 혹은 누가복음 1:46b-55", u8"데살로니가전서 5:16-24", u8"요한복음 1:6-8, 19-28")}},
        {12, 20, u8"대림절 제4주", nullptr, C::purple, {}, {lectionary(u8"사무엘하 7:1-11, 16", u8"시편 89:1-4, 19-26", u8"로마서 16:25-27", u8"누가복음 1:26-38")}},
        {12, 24, u8"", nullptr, C::white, {{"christmas-eve", u8"성탄 전야"}}, {{"eve", u8"성탄 전야 예배", false, four(u8"이사야 9:2-7", u8"시편 96", u8"디도서 2:11-14", u8"누가복음 2:1-14 (15-20)")}}},
        {12, 25, u8"성탄절", "christmas", C::white, {}, {lectionary(u8"이사야 52:7-10", u8"시편 98", u8"히브리서 1:1-4 (5-12)", u8"요한복음 1:1-14"), {"dawn", u8"성탄 새벽송", true, {{K::psalm, u8"시편 97"}, {K::gospel, u8"누가복음 2:8-20"}}}}},
        {12, 27, u8"성탄절 후 제1주", "year-end-sunday", C::white, {}, {lectionary(u8"이사야 61:10-62:3", u8"시편 148", u8"갈라디아서 4:4-7", u8"누가복음 2:22-40")}},
        {12, 31, u8"송구영신 예배", "watchnight", C::notProvided, {}, {lectionary(u8"전도서 3:1-13", u8"시편 90:1-12", u8"요한계시록 21:1-6a", u8"요한복음 14:1-3")}},
    };
    // The static list is built once, on the first call, even if several threads arrive together.
    // The reference stays valid until the program shuts down, so callers need no copy.
    return rows;
}

// Both ends belong to the period: holy week ends on April 4 and eastertide starts on April 5, with
// no day between. Counted that way lent has 46 days: 11 in February, 31 in March and 4 in April.
// Periods can overlap, so a date may match more than one: holy week lies inside lent, and May 1 to
// 23 is in both eastertide and the family month.
const std::vector<PeriodRow>& periodRows() {
    // Christmastide crosses the turn of the year and rows have no year, so it is cut in two. The
    // row ids differ while both halves share the observance id "christmastide"; only the row id is
    // a unique key. The family month starts on May 1, a date without a day row, whereas the other
    // periods start on a date found in dayRows(). Moving a start can change which case applies.
    static const std::vector<PeriodRow> rows = {
        {"christmastide-january", {"christmastide", u8"성탄절기"}, 1, 1, 1, 5},
        {"lent", {"lent", u8"사순절"}, 2, 18, 4, 4},
        {"holy-week", {"holy-week", u8"고난주간"}, 3, 29, 4, 4},
        {"eastertide", {"eastertide", u8"부활절기"}, 4, 5, 5, 23},
        {"family-month", {"family-month", u8"가정의 달"}, 5, 1, 5, 31},
        {"advent", {"advent", u8"대림절"}, 11, 29, 12, 24},
        {"christmastide-december", {"christmastide", u8"성탄절기"}, 12, 25, 12, 31},
    };
    return rows;
}

}  // namespace calendar_gen
