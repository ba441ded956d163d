// The data pack sheet: its states while an import or a removal runs, the removal alert, a
// picked file handed to the model, and closing that stops nothing.
#include "../../AppModelWorld.h"
#include "app/ui/settings/VantorPackSettingsSheet.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {


// Checks the data pack sheet over a started model with scripted dialogs: which rows and buttons it
// shows, what the removal alert says and what a picked file or a close leads to. Imports and
// removals are played by setting the model's flags and summary, not by real pack work. The sheet
// is read straight after each change without running events, so it must follow the model at once.
// Answers for a dialog are queued before the click; with none queued, the dialog counts as
// cancelled.
TEST(VantorPackSheet, WithoutAPackOnlyImport) {
    test::AppModelWorld models;
    auto model = models.start();
    ScriptedDialogs dialogs;
    VantorPackSettingsSheet sheet(*model, dialogs);
    EXPECT_EQ(sheet.width(), 530);
    // The sheet is never shown here, so the checks use isHidden(), which reports an explicit hide;
    // isVisible() would be false for everything.
    EXPECT_TRUE(sheet.installed()->parentWidget()->isHidden());
    EXPECT_TRUE(sheet.removeButton()->isHidden());
    EXPECT_TRUE(sheet.importButton()->isEnabled());
    EXPECT_TRUE(sheet.message()->isHidden());

    // A file of another kind: the model refuses it and the sheet shows why.
    dialogs.openAnswers = {models.support + u("/notes.txt")};
    sheet.importButton()->click();
    // Asserted because the next line reads the first entry.
    ASSERT_EQ(dialogs.openShown.size(), 1u);
    EXPECT_EQ(dialogs.openShown[0].allowedSuffixes, QStringList{u("quillmerepack")});
    EXPECT_FALSE(sheet.message()->isHidden());
    EXPECT_EQ(sheet.message()->text(), u("반토르 팩 파일(.quillmerepack)을 선택해 주세요."));
    EXPECT_TRUE(sheet.message()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // A cancelled dialog changes nothing.
    sheet.importButton()->click();
    // The first click used up the only queued answer, so this one is a cancel. The earlier refusal
    // stays in place and is not cleared.
    EXPECT_EQ(sheet.message()->text(), u("반토르 팩 파일(.quillmerepack)을 선택해 주세요."));
}

TEST(VantorPackSheet, StatesWhileImportingAndRemoving) {
    test::AppModelWorld models;
    models.installPack();
    auto model = models.start();
    // The summary is set by hand from the store; the sheet takes the installed name from it.
    model->setVantorPackSummary(model->vantorPackStore()->installedSummary());
    ScriptedDialogs dialogs;
    VantorPackSettingsSheet sheet(*model, dialogs);
    EXPECT_EQ(sheet.installed()->text(), u("반토르팩(개발용) 1.0"));
    EXPECT_FALSE(sheet.removeButton()->isHidden());
    EXPECT_TRUE(sheet.importing()->isHidden());
    EXPECT_TRUE(sheet.removing()->isHidden());

    // Busy stays on through both phases, as during real work, so the buttons must remain off when
    // the import flag gives way to the removal flag.
    model->setIsBusy(true);
    model->setIsImportingVantorPack(true);
    model->setVantorPackMessage(u("반토르 팩 자료를 확인하고 가져오는 중입니다…"));
    EXPECT_FALSE(sheet.importing()->isHidden());
    EXPECT_FALSE(sheet.importButton()->isEnabled());
    EXPECT_FALSE(sheet.removeButton()->isEnabled());
    EXPECT_EQ(sheet.message()->text(), u("반토르 팩 자료를 확인하고 가져오는 중입니다…"));
    model->setIsImportingVantorPack(false);
    model->setIsRemovingVantorPack(true);
    EXPECT_TRUE(sheet.importing()->isHidden());
    EXPECT_FALSE(sheet.removing()->isHidden());
    EXPECT_FALSE(sheet.importButton()->isEnabled());
    EXPECT_FALSE(sheet.removeButton()->isEnabled());
    model->setIsRemovingVantorPack(false);
    model->setIsBusy(false);
    // Removing the summary is what hides the installed row and the remove button; the end of the
    // removal flag alone does not say that the pack is gone.
    model->setVantorPackSummary(std::nullopt);
    EXPECT_TRUE(sheet.removeButton()->isHidden());
    EXPECT_TRUE(sheet.installed()->parentWidget()->isHidden());

    // A name without a special display text, so the label has to show it unchanged.
    model->setVantorPackSummary(VantorPackStore::InstalledSummary{u("ID"), u("반토르 팩 2"), QDateTime::currentDateTimeUtc(), 1, 1});
    EXPECT_EQ(sheet.installed()->text(), u("반토르 팩 2"));
}

TEST(VantorPackSheet, CancelledRemovalChangesNothingAndCloseStopsNothing) {
    test::AppModelWorld models;
    models.installPack();
    auto model = models.start();
    model->setVantorPackSummary(model->vantorPackStore()->installedSummary());
    ScriptedDialogs dialogs;
    VantorPackSettingsSheet sheet(*model, dialogs);
    // No alert answer is queued, so the alert is shown and then cancelled.
    sheet.removeButton()->click();
    ASSERT_EQ(dialogs.alertsShown.size(), 1u);
    EXPECT_EQ(dialogs.alertsShown[0].message, u("반토르팩을 제거할까요?"));
    EXPECT_EQ(dialogs.alertsShown[0].informativeText,
              u("추가 역본·코웰 설교·찬송가 악보가 앱에서 제거됩니다. 기본 자료와 템플릿·설정은 유지되며, 팩 파일을 다시 가져오면 사용할 수 있습니다."));
    EXPECT_EQ(dialogs.alertsShown[0].cancelButton, u("취소"));
    EXPECT_EQ(dialogs.alertsShown[0].defaultButton, u("제거"));
    EXPECT_TRUE(dialogs.alertsShown[0].destructive);
    // Had the cancel been taken as consent, the pack would be gone or the removal flag set.
    EXPECT_TRUE(model->hasVantorPack());
    EXPECT_FALSE(model->isRemovingVantorPack());

    int closed = 0;
    // The sheet only asks to be closed; counting the signal shows that one click asks once.
    QObject::connect(&sheet, &VantorPackSettingsSheet::closeRequested, [&closed] { ++closed; });
    model->setIsBusy(true);
    model->setIsImportingVantorPack(true);
    sheet.closeButton()->click();
    EXPECT_EQ(closed, 1);
    // Still importing after the close: the flag belongs to the model, and the sheet must not reset
    // it on its way out.
    EXPECT_TRUE(model->isImportingVantorPack());
}

}  // namespace
}  // namespace qm
