/*
 * Keeps one table row per quick-picker category and answers every question about a category from
 * that row, including which book orders it covers.
 */
#include "BibleQuickBookCategory.h"
#include <limits>

namespace qm {

namespace {
struct CategoryRow {
    const char* raw;
    const char* label;
    const char* detail;
    BibleTestament testament;
    int64_t first;
    int64_t last;
};

// The enum value is the row index, so the rows must stay in the order of the enumerators. A
// category added to the enum needs its row at the same position.
const CategoryRow& row(BibleQuickBookCategory c) {
    constexpr auto O = BibleTestament::oldTestament;
    constexpr auto N = BibleTestament::newTestament;
    constexpr auto A = BibleTestament::apocrypha;
    // raw and label differ only for the New Testament history row, whose label repeats the Old
    // Testament one while raw stays distinct. The last row is open-ended, so any order from 66 up
    // is apocrypha.
    static const CategoryRow rows[] = {
        {"율법서(토라)", "율법서(토라)", "창·출·레·민·신", O, 0, 4},
        {"역사서", "역사서", "여호수아 ~ 에스더", O, 5, 16},
        {"시가서", "시가서", "욥기 ~ 아가", O, 17, 21},
        {"대선지서", "대선지서", "이사야 ~ 다니엘", O, 22, 26},
        {"소선지서", "소선지서", "호세아 ~ 말라기", O, 27, 38},
        {"4복음서", "4복음서", "마태복음 ~ 요한복음", N, 39, 42},
        {"신약 역사서", "역사서", "사도행전", N, 43, 43},
        {"바울서신", "바울서신", "로마서 ~ 빌레몬서", N, 44, 56},
        {"일반서신", "일반서신", "히브리서 ~ 유다서", N, 57, 64},
        {"예언서", "예언서", "요한계시록", N, 65, 65},
        {"외경", "외경", "제2경전", A, 66, std::numeric_limits<int64_t>::max()},
    };
    return rows[static_cast<int>(c)];
}
}  // namespace

QString rawValue(BibleQuickBookCategory c) { return QString::fromUtf8(row(c).raw); }
QString displayName(BibleQuickBookCategory c) { return QString::fromUtf8(row(c).label); }
QString categoryDetail(BibleQuickBookCategory c) { return QString::fromUtf8(row(c).detail); }
BibleTestament testament(BibleQuickBookCategory c) { return row(c).testament; }

// Both ends are included: order 43 belongs to newHistory alone. A negative order is in no
// category.
bool containsOrder(BibleQuickBookCategory c, int64_t order) {
    return order >= row(c).first && order <= row(c).last;
}

// The New Testament, for example, gives gospels.
std::optional<BibleQuickBookCategory> firstCategory(BibleTestament t) {
    for (auto c : EnumCases<BibleQuickBookCategory>::all)
        if (testament(c) == t) return c;
    return std::nullopt;
}

}  // namespace qm
