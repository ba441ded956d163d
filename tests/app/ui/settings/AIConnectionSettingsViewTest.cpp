// The AI connection card: what it shows, hides and enables for each state of the model,
// and the key field's save and delete through a scripted key store.
#include "../../AppModelWorld.h"
#include "ai/KeychainClient.h"
#include "ai/KeychainStorage.h"
#include "app/ui/settings/AIConnectionSettingsView.h"
#include "app/ui/settings/SettingsKeyState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include "AssistiveText.h"
#include "TestSupport.h"

namespace qm {
namespace {


// The scripted key store's whole state. Setting saveStatus to a failure makes update and add fail;
// read, remove and contains do not look at it.
struct StoredKey {
    // No value means that no key is stored.
    std::optional<QByteArray> bytes;
    int32_t saveStatus = KeychainStatus::success;
};

// Builds a key store whose operations all work on the given StoredKey. Each lambda keeps its own
// shared pointer, so the state lives as long as the storage does, and storages made from the same
// key see each other's changes.
std::shared_ptr<KeychainStorage> keychainOver(std::shared_ptr<StoredKey> key) {
    KeychainClient c;
    c.read = [key] { return key->bytes ? KeychainRead{KeychainStatus::success, key->bytes} : KeychainRead{}; };
    c.update = [key](const QByteArray& b) {
        // Tested before anything is written, so a failing save leaves the old bytes in place.
        if (key->saveStatus != KeychainStatus::success) return key->saveStatus;
        // With nothing stored an update changes nothing and says so; a first key can get in only
        // through add.
        if (!key->bytes) return KeychainStatus::itemNotFound;
        key->bytes = b;
        return KeychainStatus::success;
    };
    c.add = [key](const QByteArray& b) {
        if (key->saveStatus != KeychainStatus::success) return key->saveStatus;
        key->bytes = b;
        return KeychainStatus::success;
    };
    c.remove = [key] {
        // Removing succeeds even when there is no key.
        key->bytes.reset();
        return KeychainStatus::success;
    };
    c.contains = [key] { return key->bytes ? KeychainStatus::success : KeychainStatus::itemNotFound; };
    return std::make_shared<KeychainStorage>(c, [] { return false; });
}

// Holds what the card's world points to, so it must outlive the views built from it. The model is
// started from models in its initializer, which is why models is declared first.
struct CardWorld {
    test::AppModelWorld models;
    std::unique_ptr<AppModel> model = models.start();
    SettingsKeyState keys;
    std::shared_ptr<StoredKey> stored = std::make_shared<StoredKey>();
    std::vector<AIProvider> selected;
    int tests = 0;

    // Each call makes a new storage over the same stored key, and passes the same model and key
    // state, so a check button and a card built from two calls still agree.
    AIConnectionCardWorld world() {
        AIConnectionCardWorld w;
        w.model = model.get();
        w.keyState = &keys;
        w.keychain = keychainOver(stored);
        w.commands.testAIConnection = [this]() -> Task<void> {
            ++tests;
            co_return;
        };
        // Records the choice and writes it to the model, so the card sees the new provider as it
        // would after a real selection.
        w.commands.selectAIProvider = [this](AIProvider p) {
            selected.push_back(p);
            model->setAiProviderRawValue(rawValue(p));
        };
        w.commands.connectChatGPTAccount = [] {};
        w.commands.disconnectChatGPTAccount = []() -> Task<void> { co_return; };
        w.commands.chooseChatGPTExecutable = [] {};
        return w;
    }
};

// Gives null when no child has that name and type; most callers use the result unchecked, so a
// renamed widget crashes the test instead of failing it.
template <class T> T* named(QWidget& root, const char* name) { return root.findChild<T*>(u(name)); }

// Compares the whole text and takes the first match, hidden buttons included; null when there is
// none.
QAbstractButton* buttonTitled(QWidget& root, const QString& text) {
    for (auto* b : root.findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST(AIConnectionSettingsView, WhatIsShownAndEnabled) {
    struct Row {
        const char* what;
        const char* provider;
        bool keySaved, testing, account;
        bool apiSection, checkEnabled, deleteEnabled, disconnectEnabled;
    };
    // The rows follow four rules. The key section shows for any provider value but chatGPT, so
    // "claude" counts as an API key. Checking needs a stored key or chatGPT, deleting needs a
    // stored key, disconnecting needs an account, and a running check disables all three.
    const std::vector<Row> rows{
        {"API key, no key", "apiKey", false, false, false, true, false, false, false},
        {"API key, key stored", "apiKey", true, false, false, true, true, true, false},
        {"API key, checking", "apiKey", true, true, false, true, false, false, false},
        {"unknown provider value", "claude", true, false, false, true, true, true, false},
        {"ChatGPT without a key", "chatGPT", false, false, false, false, true, false, false},
        {"ChatGPT with an account", "chatGPT", false, false, true, false, true, false, true},
        {"ChatGPT checking", "chatGPT", false, true, true, false, false, false, false},
    };
    for (const Row& r : rows) {
        CardWorld w;
        // The state is complete before the widgets are built, so this covers what they show at
        // first, not how they refresh.
        w.model->setAiProviderRawValue(u(r.provider));
        w.keys.setKeySaved(r.keySaved);
        w.model->setIsTestingAIConnection(r.testing);
        if (r.account) w.model->setChatGPTAccount(ChatGPTAccount{std::nullopt, u("plus")});
        AIConnectionCheckButton check(w.world());
        AIConnectionSettingsView card(w.world());
        // The card is never shown, so isVisible would be false in each row; isHidden tells whether
        // the section itself was hidden.
        EXPECT_EQ(!named<QLineEdit>(card, "scrivel.settings.ai.apiKey")->parentWidget()->isHidden(), r.apiSection) << r.what;
        EXPECT_EQ(check.button()->isEnabled(), r.checkEnabled) << r.what;
        EXPECT_EQ(named<QPushButton>(card, "scrivel.settings.ai.deleteKey")->isEnabled(), r.deleteEnabled) << r.what;
        EXPECT_EQ(buttonTitled(card, u("연결 해제"))->isEnabled(), r.disconnectEnabled) << r.what;
        EXPECT_EQ(named<QLineEdit>(card, "scrivel.settings.ai.apiKey")->placeholderText(),
                  r.keySaved ? u("********") : u("OpenAI API 키"))
            << r.what;
        EXPECT_EQ(named<QLabel>(card, "scrivel.settings.ai.keyStored")->isHidden(), !r.keySaved) << r.what;
        // The key lives in the desktop's keyring here, and the caption says so.
        EXPECT_EQ(named<QLabel>(card, "scrivel.settings.ai.keyStored")->text(), u("시스템 키링에 저장됨")) << r.what;
        if (r.account) {
            // The account was made without a value in its first field, and the label shows this
            // general text.
            EXPECT_EQ(named<QLabel>(card, "scrivel.settings.ai.account")->text(), u("ChatGPT 계정")) << r.what;
            EXPECT_NE(buttonTitled(card, u("다른 계정으로 연결")), nullptr) << r.what;
        }
    }
}

TEST(AIConnectionSettingsView, ModelRowsAndMessageColour) {
    CardWorld w;
    w.model->setAiProviderRawValue(u("apiKey"));
    w.model->setModel(QString());
    AIConnectionSettingsView card(w.world());
    auto* models = named<QComboBox>(card, "scrivel.settings.ai.model");
    ASSERT_GT(models->count(), 1);
    EXPECT_EQ(models->itemText(0), u("모델 선택"));
    // The card already exists, so these changes have to reach the combo box through the model's
    // notifications.
    w.model->setAiProviderRawValue(u("chatGPT"));
    w.model->setChatGPTModels({AIModelCapability{u("gpt-a"), u("GPT A"), {u("low"), u("high")}, u("low"), true}});
    w.model->setChatGPTModel(u("gpt-old"));
    // The chosen "gpt-old" is not among the listed models. It is kept as the first entry with a
    // note, and the listed "GPT A" moves to index 1, so the choice is not silently replaced.
    EXPECT_EQ(models->itemText(0), u("gpt-old (목록에서 찾을 수 없음)"));
    EXPECT_EQ(models->itemText(1), u("GPT A"));

    auto* message = named<QLabel>(card, "scrivel.settings.ai.message");
    w.model->setAiConnectionMessage(u("연결 성공 · ChatGPT 계정과 모델 목록을 확인했습니다."));
    EXPECT_TRUE(message->property("success").toBool());
    // This failure also contains the words for success, so a search anywhere in the text would
    // colour it wrongly.
    w.model->setAiConnectionMessage(u("연결 실패 · 연결 성공이 아닙니다"));
    EXPECT_FALSE(message->property("success").toBool());
}

// A model id set without typing (as AT-SPI sets text) is the chosen model, and stays in the
// field when the card refreshes.
TEST(AIConnectionSettingsView, AModelIDSetWithoutTypingIsTheModel) {
    CardWorld w;
    w.model->setAiProviderRawValue(u("apiKey"));
    w.model->setModel(QString());
    AIConnectionSettingsView card(w.world());
    auto* field = named<QLineEdit>(card, "scrivel.settings.ai.modelID");
    ASSERT_TRUE(test::setTextAsAssistiveTool(field, u("gpt-custom-7")));
    // Read straight after the text is set, with no Return key or loss of focus in between.
    EXPECT_EQ(w.model->model(), u("gpt-custom-7"));
    w.model->setIsTestingAIConnection(true);  // any refresh of the card
    w.model->setIsTestingAIConnection(false);
    EXPECT_EQ(field->text(), u("gpt-custom-7"));
    EXPECT_EQ(w.model->model(), u("gpt-custom-7"));
}

// Runs one key through save, refused save and delete. The revision goes 1, 1, 2: it moves when the
// stored key changes and stays put when a save fails.
TEST(AIConnectionSettingsView, KeySaveAndDelete) {
    CardWorld w;
    w.model->setAiProviderRawValue(u("apiKey"));
    AIConnectionSettingsView card(w.world());
    auto* field = named<QLineEdit>(card, "scrivel.settings.ai.apiKey");
    auto* save = named<QPushButton>(card, "scrivel.settings.ai.saveKey");
    field->setText(u(" \n  "));
    EXPECT_FALSE(save->isEnabled());  // only white space cannot be saved
    field->setText(u("  sk-test-123 \n"));
    EXPECT_TRUE(save->isEnabled());
    waitFor(card.saveKey());
    EXPECT_EQ(w.stored->bytes, std::optional<QByteArray>("sk-test-123"));  // trimmed by the store
    // The field is emptied after a save, so the typed key does not remain in it; the placeholder
    // now shows that one is stored.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->placeholderText(), u("********"));
    EXPECT_TRUE(w.keys.keySaved());
    EXPECT_EQ(w.keys.keyRevision(), 1);
    EXPECT_TRUE(w.model->aiHasSavedAPIKey());

    // A failed save keeps the typed text and the saved state.
    w.stored->saveStatus = KeychainStatus::refused;
    field->setText(u("sk-other"));
    waitFor(card.saveKey());
    EXPECT_EQ(field->text(), u("sk-other"));
    EXPECT_EQ(w.keys.keyRevision(), 1);
    EXPECT_EQ(w.model->aiConnectionMessage(), std::optional<QString>(u("API 키를 저장하지 못했습니다. 키링이 요청을 거부했습니다. 기존 키는 유지됩니다. 키링의 잠금과 접근 권한을 확인한 뒤 저장을 다시 시도해 주세요.")));

    // Works although saveStatus is still refused, since the scripted remove ignores it.
    waitFor(card.deleteKey());
    EXPECT_FALSE(w.stored->bytes.has_value());
    EXPECT_FALSE(w.keys.keySaved());
    EXPECT_EQ(w.keys.keyRevision(), 2);
    EXPECT_FALSE(w.model->aiHasSavedAPIKey());
    // The message of the failed save is gone too, as it speaks of a key that no longer exists.
    EXPECT_EQ(w.model->aiConnectionMessage(), std::nullopt);
}

}  // namespace
}  // namespace qm
