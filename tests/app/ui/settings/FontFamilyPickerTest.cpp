// The font family pop-up: one entry until it is opened, the current choice first and once,
// a family that is not installed kept, and the chosen name (not its label) reported.
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {
using Family = HeaderBibleFontPreference::Family;
// NanumMyeongjo has a label of its own, which lets the tests tell a label from a name.
const std::vector<Family> families{{QStringLiteral("Noto Serif CJK KR"), QStringLiteral("Noto Serif CJK KR")},
                                   {QStringLiteral("NanumMyeongjo"), QString::fromUtf8("나눔명조")}};
QStringList items(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
    return out;
}
}  // namespace

// Compares the entries before and after opening for four kinds of selection; the current one must
// stay at index 0 throughout.
TEST(FontFamilyPicker, FilledOnlyWhenOpened) {
    struct Row {
        const char* name;
        QString selection;
        bool systemDefault;
        QStringList closed, opened;
    };
    const QString def = QString::fromUtf8("기본 글꼴");
    // Before opening, an installed family appears under its raw name, because its label is known
    // only from the list: "NanumMyeongjo" turns into "나눔명조" once opened. A family missing from the
    // list keeps its name and its place. An empty selection shows the default entry even when
    // systemDefault is false.
    const std::vector<Row> rows{
        {"system default", QString(), true, {def}, {def, "Noto Serif CJK KR", QString::fromUtf8("나눔명조")}},
        {"installed family shows its label once opened", "NanumMyeongjo", true, {"NanumMyeongjo"}, {QString::fromUtf8("나눔명조"), def, "Noto Serif CJK KR"}},
        {"not installed", "Gone Sans", true, {"Gone Sans"}, {"Gone Sans", def, "Noto Serif CJK KR", QString::fromUtf8("나눔명조")}},
        {"empty without the default entry", QString(), false, {def}, {def, "Noto Serif CJK KR", QString::fromUtf8("나눔명조")}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int asked = 0;
        DeferredFontFamilyPicker picker(r.selection, QStringLiteral("label"), QStringLiteral("id"), r.systemDefault, [&] {
            ++asked;
            return families;
        });
        EXPECT_EQ(items(picker), r.closed);
        EXPECT_EQ(asked, 0);
        picker.showPopup();
        picker.hidePopup();
        // Opened a second time to show that the list is neither fetched again nor given duplicate
        // entries.
        picker.showPopup();
        picker.hidePopup();
        EXPECT_EQ(items(picker), r.opened);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(picker.currentIndex(), 0);
    }
}

TEST(FontFamilyPicker, ChoosingReportsTheName) {
    DeferredFontFamilyPicker picker(QString(), QStringLiteral("label"), QStringLiteral("id"), true, [] { return families; });
    QStringList chosen;
    QObject::connect(&picker, &DeferredFontFamilyPicker::familyChosen, [&](const QString& n) { chosen << n; });
    picker.showPopup();
    picker.hidePopup();
    // The opened list is the default, Noto Serif CJK KR and 나눔명조, so index 2 is the family whose
    // label and name differ.
    picker.setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the user's choice has to be signalled
    // separately.
    emit picker.activated(2);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("NanumMyeongjo")});
    EXPECT_EQ(picker.selection(), QStringLiteral("NanumMyeongjo"));
}
