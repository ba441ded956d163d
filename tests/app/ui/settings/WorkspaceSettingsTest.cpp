// The workspace cards: the two confirmations, the date samples and the preparation folders
// that follow the tool layout live.
#include "app/ui/settings/AIHistorySettingsCard.h"
#include "../../AppModelWorld.h"
#include "app/ui/settings/PreparationFolderSettings.h"
#include "app/ui/settings/WorkspaceSettings.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {


// Exercises the workspace settings widgets against a started model: clearing the AI history, the
// date format picker, the preparation folder checkboxes and the tool layout reset. WorkspaceWorld
// supplies the model, the scripted dialogs and a parent widget. Each confirmation is first
// cancelled by leaving the answer queue empty and then accepted by queuing true. The folder
// checkboxes are read again from the card after settleWorkspaceEvents(), since a layout change may
// have replaced them.
void settleWorkspaceEvents() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Order matters: models must exist before model is started from it, and host comes last so that
// the widgets it owns are destroyed before the dialogs and the model they use.
struct WorkspaceWorld {
    test::AppModelWorld models;
    std::unique_ptr<AppModel> model = models.start();
    ScriptedDialogs dialogs;
    QWidget host;
    QString historyFile() const { return models.support + u("/LastAIProposal.json"); }
};

TEST(WorkspaceCards, ClearingHistoryAsksFirstAndCancelChangesNothing) {
    WorkspaceWorld w;
    // Only the file's existence matters to this test, so an empty object is enough.
    w.models.writeSupportFile(u("LastAIProposal.json"), "{}");
    AIHistorySettingsCard card(*w.model, &w.dialogs, &w.host);
    // The card builds its content late, and no window scrolls it into view here; without this call
    // the button would not be found.
    card.ensureBuilt();
    auto* button = card.findChild<QPushButton*>(u("scrivel.settings.clearAIHistory"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u("마지막 기록 삭제"));
    // A known text, so that any status written by the cancelled click would show up.
    w.model->setStatus(u("이전 상태"));
    button->click();  // no answer queued: cancelled
    ASSERT_EQ(w.dialogs.alertsShown.size(), 1u);
    const AlertOptions& alert = w.dialogs.alertsShown.front();
    EXPECT_EQ(alert.message, u("마지막 AI 기록 삭제"));
    EXPECT_EQ(alert.informativeText,
              u("이 컴퓨터에 저장된 마지막 제안의 원문·결과와 앱의 되돌리기 기록을 삭제합니다. LibreOffice Writer 문서는 바뀌지 않습니다."));
    EXPECT_EQ(alert.cancelButton, u("취소"));
    EXPECT_EQ(alert.defaultButton, u("기록 삭제"));
    EXPECT_TRUE(alert.destructive);
    EXPECT_TRUE(QFile::exists(w.historyFile()));
    EXPECT_EQ(w.model->status(), u("이전 상태"));

    // One queued true accepts the next alert; the same button now deletes the file and reports it.
    w.dialogs.alertAnswers = {true};
    button->click();
    EXPECT_FALSE(QFile::exists(w.historyFile()));
    EXPECT_EQ(w.model->status(), u("저장된 최근 AI 기록과 앱의 되돌리기 기록을 삭제했습니다. 이미 변경된 LibreOffice Writer 문서는 그대로입니다."));

    // The button follows the busy flag both ways, without events being run in between.
    w.model->setIsBusy(true);
    EXPECT_FALSE(button->isEnabled());
    w.model->setIsBusy(false);
    EXPECT_TRUE(button->isEnabled());
}

TEST(WorkspaceCards, DateFormatRowsAreFixedSamples) {
    WorkspaceWorld w;
    // The cast is unchecked, so it has to change if the picker stops being a combo box. The host
    // owns the widget.
    auto* picker = static_cast<QComboBox*>(WorkspaceSettings::makeDateFormatPicker(*w.model, &w.host));
    QStringList rows;
    for (int i = 0; i < picker->count(); ++i) rows << picker->itemText(i);
    // All five rows show one fixed date, not today's, which is why they can be compared as literal
    // text.
    EXPECT_EQ(rows, (QStringList{u("2026년 09월 13일 일요일"), u("2026년 09월 13일 (일요일)"), u("2026년 09월 13일 (일)"),
                                 u("2026. 09.13 (일요일)"), u("2026. 09. 13. (일)")}));
    picker->setCurrentIndex(4);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the test
    // emits it by hand. Row 4, the last one, stands for dottedShortWeekday.
    emit picker->activated(4);
    EXPECT_EQ(w.model->numericDateFormat(), NumericDateFormat::dottedShortWeekday);
    // The setting is stored by name, not by row number, so reordering the rows would not change
    // what a stored value means.
    EXPECT_EQ(w.models.stored("numericDateFormat"), PlistValue(u("dottedShortWeekday")));
}

TEST(WorkspaceCards, FoldersFollowTheLayoutAndResetLeavesThemOff) {
    WorkspaceWorld w;
    PreparationFolderSettings card(*w.model);
    const auto& folders = w.model->editingToolLayout().folders;
    ASSERT_FALSE(folders.empty());
    ASSERT_EQ(card.checkboxes().size(), qsizetype(folders.size()));
    // Good until events run; later checks ask the card again.
    QCheckBox* first = card.checkboxes().front();
    EXPECT_EQ(first->objectName(), u("scrivel.settings.preparationFolder.") + folders.front().id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(first->text(), folders.front().name);
    // Copied, because the reference into the layout need not survive the changes below.
    const QUuid firstID = folders.front().id;
    // Brings the box to a known state: a checked one is switched off here, so the next click turns
    // it on whichever way it started.
    if (first->isChecked()) first->click();
    first->click();
    settleWorkspaceEvents();
    EXPECT_EQ(w.model->preparationEditingFolderIDs().count(firstID), 1u);
    EXPECT_TRUE(card.checkboxes().front()->isChecked());

    w.model->createEditingToolFolder(u("내 폴더"));
    settleWorkspaceEvents();
    // A new folder is added at the end, both in the card and in the layout, so back() gives the
    // same folder in each.
    EXPECT_EQ(card.checkboxes().back()->text(), u("내 폴더"));
    ASSERT_FALSE(w.model->editingToolLayout().folders.empty());
    // Kept by value, as the id is needed after the reset has removed the folder.
    const QUuid mine = w.model->editingToolLayout().folders.back().id;
    card.checkboxes().back()->click();
    settleWorkspaceEvents();
    EXPECT_EQ(w.model->preparationEditingFolderIDs().count(mine), 1u);

    auto* reset = static_cast<QPushButton*>(WorkspaceSettings::makeRestoreToolLayoutButton(*w.model, w.dialogs, &w.host));
    // A copy, so the comparison after the cancel is with the layout as it was.
    const EditingToolLayout before = w.model->editingToolLayout();
    reset->click();  // cancelled
    EXPECT_EQ(w.model->editingToolLayout(), before);
    ASSERT_EQ(w.dialogs.alertsShown.size(), 1u);
    EXPECT_EQ(w.dialogs.alertsShown[0].message, u("수정 도구 처음 배치 복원"));
    EXPECT_EQ(w.dialogs.alertsShown[0].informativeText,
              u("사용자가 만든 도구 폴더와 현재 배치가 사라지고 처음 배치로 돌아갑니다. 변경한 도구 이름과 설명은 유지됩니다."));
    EXPECT_EQ(w.dialogs.alertsShown[0].defaultButton, u("복원"));
    w.model->setIsBusy(true);
    // Unlike the history button, the reset stays available while the model is busy.
    EXPECT_TRUE(reset->isEnabled());
    w.model->setIsBusy(false);
    w.dialogs.alertAnswers = {true};
    reset->click();
    settleWorkspaceEvents();
    QStringList standardNames, shownNames;
    for (const auto& f : EditingToolLayout::standard().folders) standardNames << f.name;
    for (const auto& f : w.model->editingToolLayout().folders) shownNames << f.name;
    EXPECT_EQ(shownNames, standardNames);
    QStringList names;
    for (QCheckBox* c : card.checkboxes()) names << c->text();
    EXPECT_FALSE(names.contains(u("내 폴더")));
    // The removed folder's id must also leave the chosen set, or it would linger there without a
    // checkbox.
    EXPECT_EQ(w.model->preparationEditingFolderIDs().count(mine), 0u);
    // This is the model's layout after the reset. Box i belongs to folder i, so each box is
    // compared with whether that folder's id is in the chosen set.
    const auto& standard = w.model->editingToolLayout().folders;
    ASSERT_EQ(card.checkboxes().size(), qsizetype(standard.size()));
    for (size_t i = 0; i < standard.size(); ++i)
        EXPECT_EQ(card.checkboxes()[qsizetype(i)]->isChecked(), w.model->preparationEditingFolderIDs().count(standard[i].id) > 0);

    // No folders: only the caption.
    w.model->setEditingToolLayout(EditingToolLayout{});
    // The card must also cope with a layout emptied from outside, leaving no stale boxes.
    settleWorkspaceEvents();
    EXPECT_TRUE(card.checkboxes().isEmpty());
}

}  // namespace
}  // namespace qm
