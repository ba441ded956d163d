/*
 * Looks up a translation's title, file name and testaments in one table, from which the quick
 * picker's tabs are also derived.
 */
#include "BibleTranslation.h"

namespace qm {

namespace {
struct TranslationRow {
    const char* title;
    const char* resource;
    bool apocrypha;
    bool oldT;
    bool newT;
};

const TranslationRow& row(BibleTranslation t) {
    // Indexed by enum value, so the rows must follow the order of BibleTranslation; a row out of
    // place would give one translation the title and file of another. The flags say which
    // testaments are offered: the Hebrew text has only the old one, the Greek GNT only the new.
    static const TranslationRow rows[] = {
        {"개역개정", "Bible", false, true, true},
        {"개역한글", "BibleKRV", false, true, true},
        {"새번역", "BibleNew", false, true, true},
        {"가톨릭 성경", "BibleCatholic", true, true, true},
        {"공동번역", "BibleCommon", true, true, true},
        {"쉬운성경", "BibleEasy", false, true, true},
        {"NIV", "BibleNIV", false, true, true},
        {"KJV", "BibleKJV", false, true, true},
        {"NLT", "BibleNLT", false, true, true},
        {"BHS 히브리어 성경", "BibleHebrew", false, true, false},
        {"GNT 헬라어 성경", "BibleGreek", false, false, true},
        {"LXX(칠십인역) 헬라어 성경", "BibleLXX", true, true, false},
        {"VUL 불가타 라틴어 성경", "BibleVUL", true, true, true},
    };
    return rows[static_cast<int>(t)];
}
}  // namespace

QString rawValue(BibleTranslation t) { return QString::fromUtf8(row(t).title); }
QString resourceName(BibleTranslation t) { return QString::fromUtf8(row(t).resource); }
bool hasSeparateApocryphaSection(BibleTranslation t) { return row(t).apocrypha; }

// The order of the pushes is the order of the tabs. LXX, for example, gives the Old Testament and
// then the apocrypha.
std::vector<BibleTestament> quickPickerTestaments(BibleTranslation t) {
    const TranslationRow& r = row(t);
    std::vector<BibleTestament> out;
    if (r.oldT) out.push_back(BibleTestament::oldTestament);
    if (r.newT) out.push_back(BibleTestament::newTestament);
    if (r.apocrypha) out.push_back(BibleTestament::apocrypha);
    return out;
}

}  // namespace qm
