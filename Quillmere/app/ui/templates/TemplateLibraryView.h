#pragma once
// The "템플릿" section: the folder sidebar and the contents pane (heading, "선택 영역 저장",
// search, the usage-error banner, the card list or an empty state), with the alerts, sheets
// and file panels they open. It keeps presentation state only; every change goes through the
// model's template actions or the usage store.
#include "app/ui/templates/TemplateLibraryLists.h"
#include "app/ui/templates/TemplateLibrarySection.h"
#include "editing-engine/ReorderDirection.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace qm {

class AppModel;
class Dialogs;
class LibraryUsageStore;
class QMEmptyState;
class QMSearchField;
class QMSectionHeading;
class TemplateCardList;
class TemplateFolderSidebar;
class TemplateImportPreviewSheet;
class TemplateSaveSheet;
class TemplateTextAlert;

class TemplateLibraryView : public QWidget {
    Q_OBJECT
public:
    TemplateLibraryView(AppModel& model, LibraryUsageStore& usage, std::shared_ptr<Dialogs> dialogs,
                        QWidget* parent = nullptr);
    ~TemplateLibraryView() override;

    // --- state and what it shows ---
    const TemplateLibrarySection& selectedSection() const { return m_section; }
    void selectSection(const TemplateLibrarySection& section);
    QString searchText() const;
    void setSearchText(const QString& text);
    const TemplateLibraryResults& visibleResults() const { return m_visible; }
    QString sectionTitle() const;
    QString emptyIcon() const;
    bool showsEmptyState() const;

    // --- actions of the sidebar, the menus and the sheets ---
    void pruneUsage();
    void moveFolder(const QUuid& folderID, ReorderDirection direction);
    void moveTemplate(const QUuid& templateID, const QUuid& folderID, ReorderDirection direction);
    void exportLibrary(const std::optional<TemplateFolder>& folder);
    void importLibrary();
    void openNewFolderAlert();
    void openSaveSheet();
    bool handleFolderDrop(const std::optional<QString>& payload, const QUuid& targetFolderID);
    bool handleTemplateDrop(const std::optional<QString>& payload, const QUuid& targetTemplateID, const QUuid& folderID);

    // --- parts, for tests and the accessibility checks ---
    TemplateFolderSidebar* sidebar() const { return m_sidebar; }
    TemplateCardList* cardList() const { return m_list; }
    QMSearchField* searchField() const { return m_search; }
    QPushButton* saveSelectionButton() const { return m_saveSelection; }
    QWidget* usageBanner() const { return m_banner; }
    QPushButton* usageResetButton() const { return m_usageReset; }
    QMSectionHeading* heading() const { return m_heading; }
    TemplateSaveSheet* saveSheet() const;
    TemplateImportPreviewSheet* importPreviewSheet() const;
    TemplateTextAlert* openAlert() const;
    // Fills a card's or a folder's menu as it opens (also used by tests to read the entries).
    void populateTemplateMenu(QMenu* menu, const SavedTemplate& savedTemplate, const QUuid& folderID);
    void populateFolderMenu(QMenu* menu, const TemplateFolder& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void libraryChanged();
    void refresh();
    void refreshContents();
    void presentAlert(TemplateTextAlert* alert);
    void showImportPreview();
    void focusAfterMove(QWidget* (TemplateLibraryView::*find)(const QUuid&) const, QUuid id);
    QWidget* folderMenuButton(const QUuid& folderID) const;
    QWidget* cardMenuButton(const QUuid& templateID) const;
    const TemplateLibraryListCache::Lists& lists();

    AppModel& m_model;
    LibraryUsageStore& m_usage;
    std::shared_ptr<Dialogs> m_dialogs;
    TemplateLibrarySection m_section = TemplateLibrarySection::all();
    TemplateLibraryListCache m_cache;
    quint64 m_libraryRevision = 0;
    quint64 m_usageRevision = 0;
    TemplateLibraryResults m_visible;
    QString m_emptyIcon;
    QString m_emptyKey;

    TemplateFolderSidebar* m_sidebar;
    QMSectionHeading* m_heading;
    QPushButton* m_saveSelection;
    QMSearchField* m_search;
    QWidget* m_banner;
    QLabel* m_bannerText;
    QPushButton* m_usageReset;
    QStackedWidget* m_body;
    TemplateCardList* m_list;
    QWidget* m_emptyHolder;
    QMEmptyState* m_empty = nullptr;
    QPointer<TemplateTextAlert> m_alert;
    QPointer<TemplateSaveSheet> m_saveSheet;
    QPointer<TemplateImportPreviewSheet> m_previewSheet;
};

}  // namespace qm
