#pragma once
// The sermon-materials screen: the sidebar of material kinds and preparation folders, and
// the material column with heading, preview, loading notice and input card. All it shows
// comes from the shared model; every control calls a model action. Changes of the model
// are gathered and redrawn on the next turn.
#include "app/ui/sermon/SermonScreenActions.h"
#include <QWidget>
#include <optional>
#include <vector>

class QScrollArea;

namespace qm {

class AppModel;
class GUIPerformanceRenderProbe;
class QMSectionHeading;
class SermonInputCard;
class SermonLoadingNotice;
class SermonMaterialSidebar;
class SermonPreviewSlot;

QString sermonMaterialTitle(SermonMaterialKind kind);

class SermonAssistantView : public QWidget {
    Q_OBJECT
public:
    SermonAssistantView(AppModel& model, SermonScreenActions actions, bool standaloneCorwell = false,
                        QWidget* parent = nullptr);
    // Redraws now.
    void refresh();
    std::optional<QUuid> selectedEditingFolderID() const { return m_selectedFolder; }
    // The editing tools of the open preparation folder; none while no folder is open.
    QWidget* editingToolsScreen() const { return m_folderScreen; }
    QScrollArea* materialScroll() const { return m_scroll; }
    // The sermon-data load's render id once the load is ready; none otherwise.
    std::optional<QUuid> readyInitialLoadRenderID() const;

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildColumn();
    void watchModel();
    void watchFocus();
    void scheduleRefresh();
    void refreshInputCard();
    void fitPreview();
    void refreshFolderScreen(bool folderOpen);
    void scrollToPreview();
    void reportDisplayPass(const QUuid& renderID, bool counted);
    void reportInitialLoadPass(const QUuid& renderID, bool counted);
    void abortTimingForFocusLoss();

    AppModel& m_model;
    const SermonScreenActions m_actions;
    const bool m_standalone;
    std::optional<QUuid> m_selectedFolder;
    bool m_refreshPending = false;

    SermonMaterialSidebar* m_sidebar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_folderPlaceholder = nullptr;
    QWidget* m_folderScreen = nullptr;
    QUuid m_folderScreenID;
    QMSectionHeading* m_heading = nullptr;
    QWidget* m_anchor = nullptr;
    SermonPreviewSlot* m_preview = nullptr;
    SermonLoadingNotice* m_loading = nullptr;
    QWidget* m_inputSlot = nullptr;
    SermonInputCard* m_inputCard = nullptr;
    bool m_inputPackState = false;
    QUuid m_lastScrollRequest;
    GUIPerformanceRenderProbe* m_loadProbe = nullptr;
    bool m_hadFocusWindow = false;
    // The material tab that was shown when the status line last changed on this screen.
    std::optional<SermonMaterialKind> m_statusKind;
};

}  // namespace qm
