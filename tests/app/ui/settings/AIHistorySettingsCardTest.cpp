// The AI history card: its button deletes the saved last proposal only after the user
// confirms, and is disabled while the model is busy or no alert can be shown.
#include "../../AppModelWorld.h"
#include "ai-proposals/AIProposalHistoryStore.h"
#include "app/ui/settings/AIHistorySettingsCard.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qm {
namespace {

QString cardText(const char* s) { return QString::fromUtf8(s); }

// A complete applied proposal with fixed id and time, so the encoded file does not vary between
// runs.
AIProposalRecord cardRecord() {
    AIProposalRecord r;
    r.id = QUuid("{5A5A5A5A-1111-4222-8333-444444444444}");
    r.kind = AIProposalKind::whole;
    r.state = AIProposalState::applied;
    r.original = cardText("원문");
    r.result = cardText("결과");
    r.displayedText = cardText("결과");
    r.createdAt = QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);
    return r;
}

// The card builds its content on demand, so ensureBuilt has to come before the search. Null when
// no button has this exact text.
QPushButton* clearButton(AIHistorySettingsCard& card) {
    card.ensureBuilt();
    for (QPushButton* b : card.findChildren<QPushButton*>())
        if (b->text() == cardText("마지막 기록 삭제")) return b;
    return nullptr;
}

// Clicks the same button twice, first refusing and then confirming, so the unchanged state after
// the first click is also the starting point of the second.
TEST(AIHistorySettingsCard, DeletesOnlyAfterTheUserConfirms) {
    test::AppModelWorld world;
    // Written before the world starts, because the model loads the saved proposal then; the
    // assertion below confirms that it did.
    world.writeSupportFile(QStringLiteral("LastAIProposal.json"), AIProposalHistoryStore::encode(cardRecord()));
    auto model = world.start();
    ASSERT_TRUE(model->lastAIProposal());
    // Undo mode and status get known values, so that a cancelled click can be seen to keep the
    // status and a confirmed one to change both.
    model->setAiHistoryMode(AIApplicationHistoryMode::undo);
    model->setStatus(cardText("준비됨"));
    ScriptedDialogs dialogs;
    AIHistorySettingsCard card(*model, &dialogs);
    EXPECT_EQ(card.title(), cardText("AI 기록 보관"));
    EXPECT_EQ(card.subtitle(), cardText("마지막 제안의 원문과 결과는 이 컴퓨터에 한 건 저장됩니다."));
    QPushButton* clear = clearButton(card);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->accessibleName(), cardText("마지막 기록 삭제"));

    // Cancelled: nothing changes.
    dialogs.alertAnswers = {false};
    clear->click();
    // Asserted before the first entry is read, as indexing an empty vector is undefined.
    ASSERT_EQ(dialogs.alertsShown.size(), 1u);
    EXPECT_EQ(dialogs.alertsShown[0].message, cardText("마지막 AI 기록 삭제"));
    EXPECT_EQ(dialogs.alertsShown[0].informativeText,
              cardText("이 컴퓨터에 저장된 마지막 제안의 원문·결과와 앱의 되돌리기 기록을 삭제합니다. LibreOffice Writer 문서는 "
                       "바뀌지 않습니다."));
    EXPECT_EQ(dialogs.alertsShown[0].defaultButton, cardText("기록 삭제"));
    EXPECT_EQ(dialogs.alertsShown[0].cancelButton, cardText("취소"));
    EXPECT_TRUE(model->lastAIProposal());
    EXPECT_EQ(model->status(), cardText("준비됨"));
    EXPECT_FALSE(world.readSupportFile(QStringLiteral("LastAIProposal.json")).isEmpty());

    // Confirmed: the record, the undo mode and the file are gone; the outcome is on the status line.
    dialogs.alertAnswers = {true};
    clear->click();
    // No events are delivered after the click: the record, mode, status and file must all be
    // settled when it returns.
    EXPECT_FALSE(model->lastAIProposal());
    EXPECT_EQ(model->aiHistoryMode(), std::nullopt);
    EXPECT_EQ(model->status(), cardText("저장된 최근 AI 기록과 앱의 되돌리기 기록을 삭제했습니다. 이미 변경된 LibreOffice Writer "
                                        "문서는 그대로입니다."));
    EXPECT_FALSE(QFile::exists(world.support + QStringLiteral("/LastAIProposal.json")));
}

// The card has to follow the busy flag in both directions without being rebuilt.
TEST(AIHistorySettingsCard, DisabledWhileBusyOrWithoutAlerts) {
    test::AppModelWorld world;
    auto model = world.start();
    ScriptedDialogs dialogs;
    AIHistorySettingsCard card(*model, &dialogs);
    QPushButton* clear = clearButton(card);
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->isEnabled());
    model->setIsBusy(true);
    EXPECT_FALSE(clear->isEnabled());
    model->setIsBusy(false);
    EXPECT_TRUE(clear->isEnabled());

    AIHistorySettingsCard without(*model, nullptr);
    QPushButton* none = clearButton(without);
    ASSERT_TRUE(none);
    // The model is no longer busy here, so the missing dialogs alone keep the button disabled.
    EXPECT_FALSE(none->isEnabled());
}

}  // namespace
}  // namespace qm
