// The font pop-up that builds its list only when first opened, and reports family names.
#include "app/ui/settings/DeferredFontFamilyPicker.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {


// The first family's label differs from its name and the second's does not, so a mix-up of the two
// shows in the first.
std::vector<HeaderBibleFontPreference::Family> deferredFamilies() {
    return {{QStringLiteral("Noto Serif CJK KR"), q(u"본명조")}, {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")}};
}

// Joins label and data as "label=data", so one comparison covers both. The default entry has empty
// data and ends in "=".
QStringList labels(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i) + u'=' + box.itemData(i).toString();
    return out;
}

// Before opening, the picker holds just the current choice and has not asked for the families.
// Once opened, it lists the choice, the default and then the remaining family, without repeating
// DejaVu Sans.
TEST(DeferredFontFamilyPicker, HoldsOnlyTheChoiceUntilOpenedThenListsItFirst) {
    int asked = 0;
    DeferredFontFamilyPicker picker(QStringLiteral("DejaVu Sans"), q(u"교리와 장정 글꼴"), QStringLiteral("scrivel.doctrine.font"),
                                    true, [&] { ++asked; return deferredFamilies(); });
    EXPECT_EQ(picker.objectName(), QStringLiteral("scrivel.doctrine.font"));
    EXPECT_EQ(picker.accessibleName(), q(u"교리와 장정 글꼴"));
    EXPECT_EQ(labels(picker), QStringList{QStringLiteral("DejaVu Sans=DejaVu Sans")});
    EXPECT_EQ(asked, 0);

    picker.showPopup();
    picker.hidePopup();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(labels(picker), (QStringList{QStringLiteral("DejaVu Sans=DejaVu Sans"), q(u"기본 글꼴="),
                                           q(u"본명조=Noto Serif CJK KR")}));
    EXPECT_EQ(picker.currentIndex(), 0);
    picker.showPopup();
    picker.hidePopup();
    // The second opening uses the list already built.
    EXPECT_EQ(asked, 1);
}

TEST(DeferredFontFamilyPicker, ChoosingReportsTheFamilyNameAndTheDefaultAsEmpty) {
    DeferredFontFamilyPicker picker(QString(), q(u"교리와 장정 글꼴"), QStringLiteral("scrivel.doctrine.font"), true, &deferredFamilies);
    EXPECT_EQ(labels(picker), QStringList{q(u"기본 글꼴=")});
    picker.showPopup();
    picker.hidePopup();
    QStringList chosen;
    QObject::connect(&picker, &DeferredFontFamilyPicker::familyChosen, [&](const QString& n) { chosen << n; });
    // QComboBox emits activated for a user's choice, so emitting it by hand plays that part;
    // findData locates the entry by family name.
    emit picker.activated(picker.findData(QStringLiteral("Noto Serif CJK KR")));
    emit picker.activated(picker.findData(QString()));
    // The default entry is reported as an empty name, not as its label.
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("Noto Serif CJK KR"), QString()}));
    EXPECT_EQ(picker.selection(), QString());

    // A stored choice from elsewhere is shown without being reported.
    picker.setSelection(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(picker.currentData().toString(), QStringLiteral("DejaVu Sans"));
    // Still the two earlier reports: setSelection changes the shown entry without emitting
    // familyChosen.
    EXPECT_EQ(chosen.size(), 2);
}

}  // namespace
}  // namespace qm
