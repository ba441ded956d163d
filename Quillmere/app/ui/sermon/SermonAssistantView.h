#pragma once
// The sermon-materials screen: a sidebar of material kinds and preparation folders, and
// the material column with heading, preview card, loading notice and input card. All it
// shows comes from the shared model; every control calls a model action.
#include "app/ui/sermon/SermonScreenActions.h"
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class QProgressBar;
class QComboBox;

namespace qm {

class AppModel;
class BibleQuickPickerView;
class GUIPerformanceRenderProbe;
class HymnQuickPickerView;
class ResponsiveReadingQuickPickerView;
class QMSectionHeading;
class SermonTemplatePicker;

QString sermonMaterialTitle(SermonMaterialKind kind);

class SermonAssistantView : public QWidget {
    Q_OBJECT
public:
    SermonAssistantView(AppModel& model, SermonScreenActions actions, bool standaloneCorwell = false,
                        QWidget* parent = nullptr);
    // Redraws now; changes of the model are otherwise gathered and redrawn on the next turn.
    void refresh();
    std::optional<QUuid> selectedEditingFolderID() const { return m_selectedFolder; }
    QScrollArea* materialScroll() const { return m_scroll; }

    // A quick-picker number tap: a preview timed from the tap's input event.
    void previewResponsiveReadingQuickNumberFromUserEvent(int64_t number);
    void previewHymnQuickNumberFromUserEvent(int64_t number);
    // The sermon-data load's render id once the load is ready; none otherwise.
    std::optional<QUuid> readyInitialLoadRenderID() const;

private:
    void scheduleRefresh();
    void refreshSidebar();
    void refreshLoadingNotice();
    void refreshPreview();
    void rebuildInputArea();
    void refreshInputArea();
    void scrollToPreview();
    void runPreview(SermonMaterialKind kind);
    QUuid beginUserEventMeasurement(SermonMaterialKind kind);
    void attachPreviewProbe(QWidget* card, const QString& shownText, const std::optional<QString>& imageIdentity);
    void reportDisplayPass(const QUuid& renderID, bool counted);
    void reportInitialLoadPass(const QUuid& renderID, bool counted);
    void abortTimingForFocusLoss();
    QWidget* makeBibleCard();
    QWidget* makeReadingCard();
    QWidget* makeHymnCard();
    void addMaterialField(QHBoxLayout* row, SermonMaterialKind kind, const QString& objectName, const QString& placeholder,
                          const QString& accessibleName, std::function<void(const QString&)> onEdited);
    void addPreviewAndInsertButtons(QHBoxLayout* row, SermonMaterialKind kind, const QString& idPrefix);
    QWidget* makeTextPreviewCard();
    QWidget* makeHymnPreviewCard();
    QWidget* makeCloseButton();

    AppModel& m_model;
    SermonScreenActions m_actions;
    bool m_standalone;
    std::optional<QUuid> m_selectedFolder;
    bool m_refreshPending = false;

    QWidget* m_sidebar = nullptr;
    QVBoxLayout* m_tabs = nullptr;
    QString m_sidebarKey;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_folderPlaceholder = nullptr;
    QMSectionHeading* m_heading = nullptr;
    QWidget* m_anchor = nullptr;
    QVBoxLayout* m_previewSlot = nullptr;
    QWidget* m_previewCard = nullptr;
    QString m_previewKey;
    QWidget* m_loading = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_loadingText = nullptr;
    QPushButton* m_loadingButton = nullptr;
    QVBoxLayout* m_inputSlot = nullptr;
    QWidget* m_inputCard = nullptr;
    std::optional<SermonMaterialKind> m_inputKind;
    bool m_inputPackState = false;
    QUuid m_lastScrollRequest;
    GUIPerformanceRenderProbe* m_loadProbe = nullptr;
    QPointer<GUIPerformanceRenderProbe> m_previewProbe;
    std::optional<QUuid> m_reportedPreviewID;
    bool m_hadFocusWindow = false;

    // Controls of the shown input card.
    QLineEdit* m_field = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_search = nullptr;
    QComboBox* m_translation = nullptr;
    SermonTemplatePicker* m_template = nullptr;
    QWidget* m_rights = nullptr;
    QLabel* m_sourceNote = nullptr;
    BibleQuickPickerView* m_biblePicker = nullptr;
    ResponsiveReadingQuickPickerView* m_readingPicker = nullptr;
    HymnQuickPickerView* m_hymnPicker = nullptr;
};

}  // namespace qm
