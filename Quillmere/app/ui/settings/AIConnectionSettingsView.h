#pragma once
// The settings window's AI connection card: the connection check (its accessory) and the
// provider, account or API key, model, effort and message (its details). The card holds no
// connection logic: it calls the model's commands and shows the model's state.
#include "ai/AIProvider.h"
#include "foundation/Async.h"
#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qm {

class AppModel;
class KeychainStorage;
class SettingsKeyState;
class UrlOpener;

// The official installation help of the Codex command-line program.
inline constexpr const char* codexInstallationGuideAddress = "https://developers.openai.com/codex/cli";

// The AI connection commands of the model; a missing one leaves its control disabled.
struct AIConnectionCommands {
    std::function<Task<void>()> testAIConnection;
    std::function<void(AIProvider)> selectAIProvider;
    std::function<void()> connectChatGPTAccount;
    std::function<Task<void>()> disconnectChatGPTAccount;
    std::function<void()> chooseChatGPTExecutable;
};

struct AIConnectionCardWorld {
    AppModel* model = nullptr;
    SettingsKeyState* keyState = nullptr;
    std::shared_ptr<KeychainStorage> keychain;
    UrlOpener* urlOpener = nullptr;
    AIConnectionCommands commands;
};

// "연결 확인".
class AIConnectionCheckButton : public QWidget {
    Q_OBJECT
public:
    AIConnectionCheckButton(AIConnectionCardWorld world, QWidget* parent = nullptr);
    QPushButton* button() const { return m_button; }

private:
    void update();
    AIConnectionCardWorld m_world;
    QPushButton* m_button;
};

class AIConnectionSettingsView : public QWidget {
    Q_OBJECT
public:
    AIConnectionSettingsView(AIConnectionCardWorld world, QWidget* parent = nullptr);

    // The shown provider: the API key for anything but "chatGPT".
    AIProvider shownProvider() const;
    // Save or delete the key; the store is asked off the main thread.
    Task<void> saveKey();
    Task<void> deleteKey();

private:
    void buildChatGPTSection(QWidget* section);
    void buildAPIKeySection(QWidget* section);
    void update();
    void fillModelPicker();
    void fillEffortPicker();

    AIConnectionCardWorld m_world;
    bool m_filling = false;
    bool m_keyBusy = false;
    QButtonGroup* m_providers = nullptr;
    QWidget* m_chatGPT = nullptr;
    QWidget* m_apiKey = nullptr;
    // ChatGPT section
    QWidget* m_accountBox = nullptr;
    QLabel* m_accountTitle = nullptr;
    QLabel* m_accountPlan = nullptr;
    QLabel* m_accountState = nullptr;
    QWidget* m_connectingRow = nullptr;
    QWidget* m_connectRow = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_disconnect = nullptr;
    QToolButton* m_executableToggle = nullptr;
    QWidget* m_executableBox = nullptr;
    QLabel* m_executablePath = nullptr;
    QPushButton* m_chooseExecutable = nullptr;
    // API-key section
    QLineEdit* m_key = nullptr;
    QPushButton* m_saveKey = nullptr;
    QPushButton* m_deleteKey = nullptr;
    QLabel* m_keyStored = nullptr;
    QWidget* m_keySpinner = nullptr;
    // Shared
    QLabel* m_modelTitle = nullptr;
    QComboBox* m_modelPicker = nullptr;
    QLabel* m_effortTitle = nullptr;
    QComboBox* m_effortPicker = nullptr;
    QWidget* m_manualModel = nullptr;
    QToolButton* m_manualToggle = nullptr;
    QLineEdit* m_modelID = nullptr;
    QLabel* m_message = nullptr;
};

}  // namespace qm
