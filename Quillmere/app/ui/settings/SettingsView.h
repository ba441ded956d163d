#pragma once
// The settings window's content: a title row, the data pack's status, a column of cards that
// are built as they come into view, and a close button. Every control writes through at
// once; nothing is saved when the window closes.
#include "app/ui/settings/AIConnectionSettingsView.h"
#include "foundation/Async.h"
#include "platform/BuildInfo.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qm {

class AppModel;
class AccessibilityTrust;
class DeferredSettingsCard;
class Dialogs;
class KeychainStorage;
class Pasteboard;
class SettingsKeyState;
class SettingsWheelGuard;
class UrlOpener;
class UserDefaults;

struct SettingsViewContext {
    QString supportDirectory;
    std::shared_ptr<AccessibilityTrust> trust;
    std::shared_ptr<KeychainStorage> keychain;
    std::shared_ptr<Dialogs> dialogs;
    UrlOpener* urlOpener = nullptr;
    // The church calendar's own card, third in the column.
    std::function<QWidget*(QWidget* parent)> makeChurchCalendarCard;
    // Re-reads the installed data pack; default: the model's.
    std::function<Task<void>()> refreshVantorPackFromDisk;
    // The data pack's sheet; without it the title row's button is disabled.
    std::function<void()> showVantorPackSettings;
    // Follows a changed citation option in the main window's Corwell quotation.
    std::function<void()> refreshCorwellCitationPreview;
    // Follows a changed Bible layout in the sermon assistant's preview.
    std::function<void()> refreshBiblePreview;
    // The model's AI connection commands for the AI card.
    AIConnectionCommands aiCommands;
    // The clipboard the diagnostics are copied to.
    Pasteboard* pasteboard = nullptr;
    // The test build notice's developer name and contact number.
    QString developerName = BuildInfo::developerName();
    QString developerContact = BuildInfo::developerContact();
};

class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(AppModel& model, UserDefaults& defaults, SettingsViewContext context, QWidget* parent = nullptr);
    ~SettingsView() override;

    static constexpr int width = 760;
    static constexpr int height = 700;
    // The status row's text for a pack name.
    static QString packDisplayName(const QString& name);

    // The cards in column order that are shown now (titles; self-contained cards by their
    // object name).
    QStringList visibleCardTitles() const;
    DeferredSettingsCard* card(const QString& title) const;
    SettingsKeyState& keyState() const { return *m_keyState; }
    // The last opening task, for a test to await.
    std::optional<Task<void>>& openingTask() { return m_openingTask; }
    // The data pack sheet (the title row's button); one at a time.
    QDialog* showVantorPackSettings();
    // Builds every card in view (normally done on scrolling and resizing).
    void buildCardsInView();
    // Scrolls the card with this title to the top of the window (a control that opens the
    // settings at a card asks for it).
    Q_INVOKABLE void scrollToCard(const QString& title);

signals:
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Task<void> runOpeningTask(std::shared_ptr<bool> cancelled);
    void buildTitleRow(QVBoxLayout* stack);
    void buildPackRow(QVBoxLayout* stack);
    QWidget* buildCardColumn(QVBoxLayout* stack);
    void buildCloseRow(QVBoxLayout* stack);
    void addSetupCards(QWidget* column);
    void addWorkCards(QWidget* column);
    void addCard(QWidget* card);
    QWidget* makePermissionAccessory(QWidget* parent);
    QWidget* makePermissionDetails(QWidget* parent);
    void updatePackRow();
    void observeModel();
    void scheduleBuild();

    AppModel& m_model;
    UserDefaults& m_defaults;
    SettingsViewContext m_context;
    SettingsKeyState* m_keyState = nullptr;
    QWidget* m_packRow = nullptr;
    QLabel* m_packName = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::vector<QWidget*> m_cards;
    DeferredSettingsCard* m_corwellCard = nullptr;
    DeferredSettingsCard* m_originalTextCard = nullptr;
    std::shared_ptr<bool> m_openingCancelled;
    std::optional<Task<void>> m_openingTask;
    bool m_buildScheduled = false;
    QPointer<QDialog> m_packSheet;
    SettingsWheelGuard* m_wheelGuard = nullptr;
};

}  // namespace qm
