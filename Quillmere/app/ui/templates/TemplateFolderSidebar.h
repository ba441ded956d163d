#pragma once
// The template screen's left column: "내 템플릿" with the new-folder button, the three
// collections with their counts, one row per folder (name, count, menu, drag handle; a drop
// target), and below them the recovery notice, "새 폴더", "불러오기" and "내보내기".
#include "app/ui/components/QMSidebarRows.h"
#include "app/ui/templates/TemplateLibrarySection.h"
#include "templates/TemplateFolder.h"
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

namespace qm {

class TemplateDragHandle;

struct TemplateSidebarActions {
    std::function<void(const TemplateLibrarySection&)> select;
    std::function<void()> newFolder;
    std::function<void()> reload;
    std::function<void()> restore;
    std::function<void()> importLibrary;
    std::function<void()> exportLibrary;
    std::function<void(QMenu*, const TemplateFolder&)> populateFolderMenu;
    std::function<bool(const std::optional<QString>& text, const QUuid& folderID)> drop;
};

class TemplateFolderRow;

class TemplateFolderSidebar : public QWidget {
    Q_OBJECT
public:
    struct State {
        const TemplateFolderList* folders = nullptr;
        size_t allCount = 0, favoriteCount = 0, recentCount = 0;
        TemplateLibrarySection selected;
        bool recoveryRequired = false;
        // A storage that takes no writes or would not give the file: said instead of the
        // recovery notice, and no backup is offered.
        QString storageProblem;
        bool busy = false;
    };
    explicit TemplateFolderSidebar(TemplateSidebarActions actions, QWidget* parent = nullptr);
    void update(const State& state);

    QPushButton* collectionButton(TemplateLibrarySection::Kind kind) const;
    QLabel* collectionBadge(TemplateLibrarySection::Kind kind) const;
    TemplateFolderRow* folderRow(const QUuid& folderID) const { return m_rows.value(folderID); }
    QWidget* recoveryNotice() const { return m_recovery; }
    QLabel* recoveryText() const { return m_recoveryText; }
    QPushButton* reloadButton() const { return m_reload; }
    QPushButton* restoreButton() const { return m_restore; }

private:
    TemplateSidebarActions m_actions;
    QHash<int, QMSidebarSelectButton*> m_collections;
    QHash<int, QLabel*> m_badges;
    QVBoxLayout* m_folderColumn;
    QHash<QUuid, TemplateFolderRow*> m_rows;
    QWidget* m_recovery;
    QLabel* m_recoveryText;
    QPushButton* m_reload;
    QPushButton* m_restore;
};

// One folder of the sidebar.
class TemplateFolderRow : public QMSidebarFolderRow {
    Q_OBJECT
public:
    TemplateFolderRow(const TemplateSidebarActions& actions, QWidget* parent);
    void bind(const TemplateFolder& folder, bool selected);
    const TemplateFolder& folder() const { return m_folder; }
    TemplateDragHandle* dragHandle() const { return m_handle; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const TemplateSidebarActions& m_actions;
    TemplateFolder m_folder;
    TemplateDragHandle* m_handle;
};

}  // namespace qm
