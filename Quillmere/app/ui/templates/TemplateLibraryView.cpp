/*
 * Draws the template screen from the model's folders, the usage store's favourites and recents,
 * and the view's own section and search text. Clicks, menus and drops become calls on the model or
 * the store, and the results come back as signals. A folder or usage signal raises a revision
 * number, lists() fetches lists for the current numbers, and refresh() redraws the sidebar and
 * then the contents. A search edit redraws the contents alone. Menu entries and alerts hold ids or
 * copies, because the folders they were made from can change before the user answers.
 */
#include "app/ui/templates/TemplateLibraryView.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSearchField.h"
#include "app/ui/components/QMSectionHeading.h"
#include "app/ui/templates/TemplateCardList.h"
#include "app/ui/templates/TemplateDragPayload.h"
#include "app/ui/templates/TemplateFolderSidebar.h"
#include "app/ui/templates/TemplateImportPreviewSheet.h"
#include "app/ui/templates/TemplateSaveSheet.h"
#include "app/ui/templates/TemplateTextAlert.h"
#include "platform/Dialogs.h"
#include "templates/LibraryUsageStore.h"
#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;
using Lists = TemplateLibraryListCache::Lists;

namespace {

// Not awaited: the model reports the outcome in its status line.
void startTemplatePaste(AppModel* model, SavedTemplate t) {
    // Model and template are parameters, not captures. A coroutine copies its parameters into its
    // own frame, while the captures of this temporary lambda would be gone once the call returns
    // at the first suspension.
    [](AppModel* m, SavedTemplate saved) -> QCoro::Task<> { co_await m->templates().pasteTemplateContent(std::move(saved)); }(model, std::move(t));
}

// Name and folder id are taken by value, so a save still under way does not depend on the sheet
// that supplied them.
void startTemplateSave(AppModel* model, QString name, QUuid folderID) {
    [](AppModel* m, QString n, QUuid f) -> QCoro::Task<> { co_await m->templates().saveTemplate(std::move(n), f); }(model, std::move(name), folderID);
}

// The enabled state is fixed when the menu is filled and does not follow later changes. The menu
// is the context of the connection, so the callback goes when the menu is destroyed.
QAction* templateMenuAction(QMenu* menu, const QString& title, const QString& icon, bool enabled, std::function<void()> run) {
    QAction* action = menu->addAction(symbol(icon, menu->palette().color(QPalette::WindowText)), title);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

}  // namespace

// The widgets come first, then the model and store signals, and refresh() last, because refresh()
// writes to the sidebar, heading, banner and body and needs them all to exist.
TemplateLibraryView::TemplateLibraryView(AppModel& model, LibraryUsageStore& usage, std::shared_ptr<Dialogs> dialogs,
                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_usage(usage), m_dialogs(std::move(dialogs)) {
    setObjectName(QStringLiteral("templates.screen"));
    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);

    // These callbacks capture this. The sidebar is a child of the view and is deleted with it.
    TemplateSidebarActions sidebarActions;
    sidebarActions.select = [this](const TemplateLibrarySection& s) { selectSection(s); };
    sidebarActions.newFolder = [this] { openNewFolderAlert(); };
    sidebarActions.reload = [this] { m_model.templates().reloadTemplatesFromDisk(); };
    sidebarActions.restore = [this] { m_model.templates().restoreTemplatesFromBackup(); };
    sidebarActions.importLibrary = [this] { importLibrary(); };
    sidebarActions.exportLibrary = [this] { exportLibrary(std::nullopt); };
    sidebarActions.populateFolderMenu = [this](QMenu* menu, const TemplateFolder& f) { populateFolderMenu(menu, f); };
    sidebarActions.drop = [this](const std::optional<QString>& text, const QUuid& id) { return handleFolderDrop(text, id); };
    m_sidebar = new TemplateFolderSidebar(std::move(sidebarActions), this);
    split->addWidget(m_sidebar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    QPalette dp = divider->palette();
    // A plain line frame is painted in the palette's WindowText colour, so that is the role to
    // change for the divider.
    dp.setColor(QPalette::WindowText, separator(dp));
    divider->setPalette(dp);
    split->addWidget(divider);

    auto* contents = new QWidget(this);
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* headingRow = new QHBoxLayout;
    m_heading = new QMSectionHeading(QString(), QString(), contents);
    headingRow->addWidget(m_heading, 1);
    m_saveSelection = new QPushButton(symbol(QStringLiteral("plus.rectangle.on.folder"), palette().color(QPalette::ButtonText)),
                                      QStringLiteral("선택 영역 저장"), contents);
    identify(m_saveSelection, QStringLiteral("templates.saveSelection"), QStringLiteral("선택 영역 저장"));
    // Auto-default is on by default for buttons inside a dialog. With both flags off, Enter does
    // not press this button if the view is placed in one.
    m_saveSelection->setDefault(false);
    m_saveSelection->setAutoDefault(false);
    connect(m_saveSelection, &QPushButton::clicked, this, &TemplateLibraryView::openSaveSheet);
    headingRow->addWidget(m_saveSelection, 0, Qt::AlignTop);
    column->addLayout(headingRow);
    m_search = new QMSearchField(QStringLiteral("모든 폴더의 템플릿 검색"), contents);
    m_search->setObjectName(QStringLiteral("templates.search"));
    // The sidebar's counts and selection do not depend on the search text, so the contents are
    // enough to redraw.
    connect(m_search, &QMSearchField::textChanged, this, [this] { refreshContents(); });
    column->addWidget(m_search);

    m_banner = new QWidget(contents);
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(10);
    const QColor orange(0xE0, 0x7B, 0x00);
    banner->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 14, orange, m_banner));
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setTextFormat(Qt::PlainText);
    m_bannerText->setWordWrap(true);
    m_bannerText->setFont(QMDesign::font(TextStyle::caption));
    QPalette bp = m_bannerText->palette();
    bp.setColor(QPalette::WindowText, orange);
    m_bannerText->setPalette(bp);
    banner->addWidget(m_bannerText, 1);
    m_usageReset = new QPushButton(QStringLiteral("사용 기록 초기화"), m_banner);
    m_usageReset->setFont(QMDesign::font(TextStyle::caption));
    identify(m_usageReset, QStringLiteral("templates.usageReset"), QStringLiteral("사용 기록 초기화"));
    // The reset sits in the alert's callback, so the click alone changes nothing. The callback
    // ignores its text: this alert passes nullopt where the naming alerts pass a field label.
    connect(m_usageReset, &QPushButton::clicked, this, [this] {
        presentAlert(new TemplateTextAlert(
            {QStringLiteral("사용 기록 초기화"),
             QStringLiteral("읽을 수 없는 즐겨찾기와 최근 사용 기록을 지우고 새로 시작합니다. 템플릿 내용은 삭제되지 않습니다."),
             std::nullopt, QString(), QStringLiteral("초기화"), true},
            [this](const QString&) { m_usage.resetAfterPersistenceError(); }, this));
    });
    banner->addWidget(m_usageReset);
    column->addWidget(m_banner);

    TemplateCardActions cardActions;
    // The coroutine gets its own copy of the template, since the paste can outlast the row it was
    // started from.
    cardActions.paste = [this](const SavedTemplate& t) { startTemplatePaste(&m_model, t); };
    cardActions.toggleFavorite = [this](const QUuid& id) {
        // Usage records name a template by lower-case UUID text. Toggling, pruning and the
        // favourite lookup all go through usageID(), as an id spelled differently would not match.
        m_usage.toggle(TemplateLibraryLists::usageID(id), LibraryUsageStore::CollectionKind::templates);
    };
    cardActions.populateMenu = [this](QMenu* menu, const SavedTemplate& t, const QUuid& folderID) {
        populateTemplateMenu(menu, t, folderID);
    };
    cardActions.drop = [this](const std::optional<QString>& text, const QUuid& templateID, const QUuid& folderID) {
        return handleTemplateDrop(text, templateID, folderID);
    };
    // Two pages share this space: the card list, and a holder whose single child is replaced when
    // the empty state's texts change.
    m_body = new QStackedWidget(contents);
    m_list = new TemplateCardList(std::move(cardActions), m_body);
    m_body->addWidget(m_list);
    m_emptyHolder = new QWidget(m_body);
    auto* emptyLayout = new QVBoxLayout(m_emptyHolder);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(m_emptyHolder);
    column->addWidget(m_body, 1);
    split->addWidget(contents, 1);

    // Of the model's signals, only this one raises the library revision. The others redraw with
    // the lists for the current revisions, as they concern the selected folder, the busy state and
    // the storage state.
    connect(&m_model, &AppModel::foldersChanged, this, &TemplateLibraryView::libraryChanged);
    connect(&m_model, &AppModel::selectedFolderIDChanged, this, &TemplateLibraryView::refresh);
    connect(&m_model, &AppModel::isBusyChanged, this, &TemplateLibraryView::refresh);
    connect(&m_model, &AppModel::templateRecoveryRequiredChanged, this, &TemplateLibraryView::refresh);
    connect(&m_model, &AppModel::templateStorageProblemChanged, this, &TemplateLibraryView::refresh);
    connect(&m_usage, &LibraryUsageStore::usageChanged, this, [this] {
        // Raised before refresh(), or the cache would see unchanged numbers and hand back the
        // lists from before the change.
        ++m_usageRevision;
        refresh();
    });
    refresh();
}

TemplateLibraryView::~TemplateLibraryView() = default;

TemplateSaveSheet* TemplateLibraryView::saveSheet() const { return m_saveSheet; }
TemplateImportPreviewSheet* TemplateLibraryView::importPreviewSheet() const { return m_previewSheet; }
TemplateTextAlert* TemplateLibraryView::openAlert() const { return m_alert; }

// The rows hold pointers into the model's folders, so a result is good only until the folders
// change. Fetch it again in each method instead of keeping the reference.
const TemplateLibraryListCache::Lists& TemplateLibraryView::lists() {
    return m_cache.lists(m_model.folders(), m_libraryRevision, m_usage.favoriteTemplateIDs(), m_usage.recentTemplateIDs(),
                         m_usageRevision);
}

// The constructor does not prune, so if no folder change came earlier, the first show is where ids
// of templates that no longer exist are dropped.
void TemplateLibraryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    pruneUsage();
}

// The order matters. The new revision makes the next two calls work on rows built from the current
// folders, since the old rows may point to templates that are gone. Pruning then resets the
// section if its folder vanished, so the final redraw shows a section that exists.
void TemplateLibraryView::libraryChanged() {
    ++m_libraryRevision;
    pruneUsage();
    refresh();
}

void TemplateLibraryView::selectSection(const TemplateLibrarySection& section) {
    // Set before the model is told, because a selectedFolderIDChanged signal runs refresh() at
    // once and must find the new section.
    m_section = section;
    // A folder row is where new templates go; the collections leave that choice alone.
    if (section.kind == TemplateLibrarySection::Kind::folder) m_model.setSelectedFolderID(section.folderID);
    // Still needed after the call above: a collection does not touch the model, and choosing the
    // folder already selected there need not raise a signal.
    refresh();
}

QString TemplateLibraryView::searchText() const { return m_search->text(); }
// Sets the field alone; the redraw comes from the field's textChanged connection.
void TemplateLibraryView::setSearchText(const QString& text) { m_search->setText(text); }

QString TemplateLibraryView::sectionTitle() const {
    return TemplateLibraryLists::sectionTitle(m_section, searchText(), m_model.folders());
}

// The icon of the last empty state drawn. It keeps its value while rows are shown, so read it
// together with showsEmptyState().
QString TemplateLibraryView::emptyIcon() const { return m_emptyIcon; }
bool TemplateLibraryView::showsEmptyState() const { return m_body->currentWidget() == m_emptyHolder; }

// Does two clean-ups against the current library: it hands the store the ids that still exist, and
// it leaves a folder section whose folder is gone.
void TemplateLibraryView::pruneUsage() {
    // Stays nullopt while recovery is required, which is different from an empty set. An empty set
    // would say that no template exists, though the folders at hand may not be the user's full
    // library.
    std::optional<QSet<QString>> templates;
    if (!m_model.templateRecoveryRequired()) {
        QSet<QString> ids;
        for (const TemplateLibraryResult& r : lists().all) ids.insert(TemplateLibraryLists::usageID(r.savedTemplate->id));
        templates = std::move(ids);
    }
    // Built on the first call and reused by later ones, so this relies on the set of tools staying
    // the same while the program runs.
    static const QSet<QString> tools = TemplateLibraryLists::allToolUsageIDs();
    m_usage.prune(templates, tools);
    // The selected folder can disappear through a deletion or a reload. The screen then falls back
    // to all templates, and it redraws here because showEvent() does not refresh after pruning.
    if (m_section.kind == TemplateLibrarySection::Kind::folder) {
        bool found = false;
        for (const TemplateFolder& f : m_model.folders())
            if (f.id == m_section.folderID) found = true;
        if (!found) {
            m_section = TemplateLibrarySection::all();
            refresh();
        }
    }
}

// The counts come from the base lists, before the search. With 12 templates, 3 of them favourites,
// and a search matching one, the sidebar still gets 12 and 3 while the contents show one row.
void TemplateLibraryView::refresh() {
    const Lists& l = lists();
    TemplateFolderSidebar::State state;
    // A pointer to the model's own list, not a copy, so it must not be used after the folders
    // change.
    state.folders = &m_model.folders();
    state.allCount = l.all.size();
    state.favoriteCount = l.favorites.size();
    state.recentCount = l.recent.size();
    state.selected = m_section;
    state.recoveryRequired = m_model.templateRecoveryRequired();
    state.storageProblem = m_model.templateStorageProblem();
    state.busy = m_model.isBusy();
    m_sidebar->update(state);
    refreshContents();
}

void TemplateLibraryView::refreshContents() {
    const Lists& l = lists();
    const QString search = searchText();
    // Kept in a member for visibleResults(). Like the base lists, these rows point into the
    // model's folders and are replaced on each redraw.
    m_visible = TemplateLibraryLists::visibleResults(m_section, search, l.all, l.favorites, l.recent);
    m_heading->titleLabel()->setText(sectionTitle());
    m_heading->subtitleLabel()->setText(TemplateLibraryLists::sectionSubtitle(m_section));
    // A new template goes to the model's selected folder, which need not be the section on screen.
    // With the favourites open, the folder chosen earlier still receives it, so the button can
    // stay enabled there.
    m_saveSelection->setEnabled(!m_model.isBusy() && m_model.selectedFolderID().has_value());
    const auto& error = m_usage.persistenceError();
    m_banner->setVisible(error.has_value());
    if (error) {
        m_bannerText->setText(*error);
        // The warning is otherwise carried by the icon and the colour, so the spoken name starts
        // by saying that this is a usage record error.
        m_bannerText->setAccessibleName(QStringLiteral("사용 기록 저장 오류. ") + *error);
    }
    if (!m_visible.empty()) {
        // A row has no favourite field, so the list gets a lookup that asks the usage store by
        // template id.
        m_list->setRows(
            m_visible,
            [this](const QUuid& id) { return m_usage.favoriteTemplateIDs().contains(TemplateLibraryLists::usageID(id)); },
            m_model.isBusy());
        m_body->setCurrentWidget(m_list);
        return;
    }
    // Clears the hidden list too, so that it does not keep the rows of the previous view behind
    // the empty page.
    m_list->setRows({}, {}, m_model.isBusy());
    const QString title = TemplateLibraryLists::emptyTitle(m_section, search);
    m_emptyIcon = TemplateLibraryLists::emptyIcon(m_section, search);
    const QString detail = TemplateLibraryLists::emptyDetail(m_section, search);
    // The three texts together identify an empty state. A redraw that gives the same ones, such as
    // a busy change, keeps the existing widget.
    const QString key = title + u'\n' + m_emptyIcon + u'\n' + detail;
    if (key != m_emptyKey || !m_empty) {
        // Deleting a widget also takes it out of its layout, so the holder never has two. On the
        // first pass m_empty is null and the delete does nothing.
        delete m_empty;
        m_empty = new QMEmptyState(title, m_emptyIcon, detail, m_emptyHolder);
        m_empty->setObjectName(QStringLiteral("templates.empty"));
        m_emptyHolder->layout()->addWidget(m_empty);
        m_emptyKey = key;
    }
    m_body->setCurrentWidget(m_emptyHolder);
}

// Keeps one alert at a time by closing the earlier one before its pointer is replaced. m_alert is
// a QPointer and turns null when the alert is destroyed, so a dead alert is not closed again. The
// answer arrives through the alert's callback, not from this call.
void TemplateLibraryView::presentAlert(TemplateTextAlert* alert) {
    if (m_alert) m_alert->close();
    m_alert = alert;
    alert->open();
}

void TemplateLibraryView::openNewFolderAlert() {
    presentAlert(new TemplateTextAlert(
        {QStringLiteral("새 폴더"), QString(), QStringLiteral("폴더 이름"), QString(),
         QStringLiteral("만들기"), false},
        [this](const QString& name) { m_model.templates().createFolder(name); }, this));
}

void TemplateLibraryView::openSaveSheet() {
    // Opening again replaces the sheet instead of stacking a second one. A closed sheet is deleted
    // through WA_DeleteOnClose and the QPointer then reads null, so this test covers both never
    // opened and already gone.
    if (m_saveSheet) m_saveSheet->close();
    m_saveSheet = new TemplateSaveSheet(
        m_model, [this](const QString& name, const QUuid& folderID) { startTemplateSave(&m_model, name, folderID); }, this);
    m_saveSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_saveSheet->open();
}

// The folder reference need not outlive this call, so the entries capture its id, its name or a
// full copy. The move checks use one step: for the first folder, at index 0, offset -1 would give
// -1, which is no place in the list.
void TemplateLibraryView::populateFolderMenu(QMenu* menu, const TemplateFolder& folder) {
    const QUuid id = folder.id;
    const auto& folders = m_model.folders();
    templateMenuAction(menu, QStringLiteral("위로 이동"), QStringLiteral("arrow.up"),
                       TemplateLibraryLists::canMoveFolder(folders, id, -1), [this, id] { moveFolder(id, ReorderDirection::up); });
    templateMenuAction(menu, QStringLiteral("아래로 이동"), QStringLiteral("arrow.down"),
                       TemplateLibraryLists::canMoveFolder(folders, id, 1), [this, id] { moveFolder(id, ReorderDirection::down); });
    menu->addSeparator();
    const QString name = folder.name;
    templateMenuAction(menu, QStringLiteral("이름 변경"), QStringLiteral("pencil"), true, [this, id, name] {
        presentAlert(new TemplateTextAlert(
            {QStringLiteral("폴더 이름 변경"), QString(), QStringLiteral("폴더 이름"), name,
             QStringLiteral("변경"), false},
            [this, id](const QString& text) { m_model.templates().renameFolder(id, text); }, this));
    });
    // Captures the whole folder, since the export takes the folder itself and not an id. What is
    // exported is the folder as it was when the menu was filled.
    templateMenuAction(menu, QStringLiteral("이 폴더 내보내기"), QStringLiteral("square.and.arrow.up"), true,
                       [this, folder] { exportLibrary(folder); });
    menu->addSeparator();
    // If the deleted folder is the one on screen, the model's foldersChanged signal leads to
    // pruneUsage(), which switches to all templates.
    templateMenuAction(menu, QStringLiteral("삭제"), QStringLiteral("trash"), true, [this, id] {
        presentAlert(new TemplateTextAlert(
            {QStringLiteral("폴더 삭제"), QStringLiteral("폴더 안의 템플릿도 함께 삭제됩니다."),
             std::nullopt, QString(), QStringLiteral("삭제"), true},
            [this, id](const QString&) { m_model.templates().deleteFolder(id); }, this));
    });
}

// folderID is the folder holding the template, not the section on screen. Favourites, recents and
// searches mix rows from several folders, and moving or duplicating needs the source folder.
void TemplateLibraryView::populateTemplateMenu(QMenu* menu, const SavedTemplate& t, const QUuid& folderID) {
    const QUuid id = t.id;
    const auto& folders = m_model.folders();
    templateMenuAction(menu, QStringLiteral("위로 이동"), QStringLiteral("arrow.up"),
                       TemplateLibraryLists::canMoveTemplate(folders, id, folderID, -1),
                       [this, id, folderID] { moveTemplate(id, folderID, ReorderDirection::up); });
    templateMenuAction(menu, QStringLiteral("아래로 이동"), QStringLiteral("arrow.down"),
                       TemplateLibraryLists::canMoveTemplate(folders, id, folderID, 1),
                       [this, id, folderID] { moveTemplate(id, folderID, ReorderDirection::down); });
    menu->addSeparator();
    const QString name = t.name;
    templateMenuAction(menu, QStringLiteral("이름 변경"), QStringLiteral("pencil"), true, [this, id, name] {
        presentAlert(new TemplateTextAlert(
            {QStringLiteral("템플릿 이름 변경"), QString(), QStringLiteral("템플릿 이름"), name,
             QStringLiteral("변경"), false},
            [this, id](const QString& text) { m_model.templates().renameTemplate(id, text); }, this));
    });
    // Copying needs an idle model and a template with content, both checked as the menu is filled.
    // The entry holds its own copy of the template.
    templateMenuAction(menu, QStringLiteral("내용 복사"), QStringLiteral("doc.on.doc"),
                       !m_model.isBusy() && TemplateCard::hasContent(t), [this, t] { m_model.templates().copyTemplateContent(t); });
    templateMenuAction(menu, QStringLiteral("복제"), QStringLiteral("plus.square.on.square"), true,
                       [this, id, folderID] { m_model.templates().duplicateTemplate(id, folderID); });
    QMenu* others = menu->addMenu(QStringLiteral("다른 폴더로 이동"));
    for (const TemplateFolder& f : folders) {
        // The current folder is no destination: with folders A, B and C and a template in B, the
        // submenu offers A and C.
        if (f.id == folderID) continue;
        const QUuid destination = f.id;
        QAction* action = others->addAction(f.name);
        connect(action, &QAction::triggered, menu,
                [this, id, folderID, destination] { m_model.templates().moveTemplate(id, folderID, destination); });
    }
    menu->addSeparator();
    templateMenuAction(menu, QStringLiteral("삭제"), QStringLiteral("trash"), true, [this, id] {
        presentAlert(new TemplateTextAlert(
            {QStringLiteral("템플릿 삭제"), QStringLiteral("이 템플릿을 삭제할까요?"), std::nullopt,
             QString(), QStringLiteral("삭제"), true},
            [this, id](const QString&) { m_model.templates().deleteTemplate(id); }, this));
    });
}

// Gives null when the sidebar has no row for the folder, for example when it was removed before
// the delayed focus call ran.
QWidget* TemplateLibraryView::folderMenuButton(const QUuid& folderID) const {
    TemplateFolderRow* row = m_sidebar->folderRow(folderID);
    return row ? row->menuButton() : nullptr;
}

// Gives null when the list has no card for the template, as can happen when the section or search
// leaves it out. focusAfterMove() then leaves the focus alone.
QWidget* TemplateLibraryView::cardMenuButton(const QUuid& templateID) const {
    TemplateCard* card = m_list->reveal(templateID);
    return card ? card->menuButton() : nullptr;
}

// The button is looked up inside the timer and not before it, because a redraw may replace the
// rows and leave an earlier pointer dangling. With this as the timer's context, the call is
// dropped if the view is destroyed first.
void TemplateLibraryView::focusAfterMove(QWidget* (TemplateLibraryView::*find)(const QUuid&) const, QUuid id) {
    // After the list is drawn in its new order: keyboard focus, then the screen reader's.
    QTimer::singleShot(0, this, [this, find, id] {
        QWidget* button = (this->*find)(id);
        if (!button) return;
        button->setFocus(Qt::OtherFocusReason);
        // Sent separately because setFocus() raises no focus event on a button that already has
        // the focus, and the screen reader would then not hear of the move.
        QAccessibleEvent event(button, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    });
}

void TemplateLibraryView::moveFolder(const QUuid& folderID, ReorderDirection direction) {
    // The menu entry was enabled by the folder order alone, so the busy state is checked here,
    // when the move is asked for.
    if (m_model.isBusy()) return;
    if (!m_model.templates().moveFolder(folderID, direction)) return;
    focusAfterMove(&TemplateLibraryView::folderMenuButton, folderID);
}

void TemplateLibraryView::moveTemplate(const QUuid& templateID, const QUuid& folderID, ReorderDirection direction) {
    if (m_model.isBusy()) return;
    // This overload moves one step within the folder; the submenu for other folders calls the one
    // that takes a destination. A false result ends here without moving the focus.
    if (!m_model.templates().moveTemplate(templateID, folderID, direction)) return;
    focusAfterMove(&TemplateLibraryView::cardMenuButton, templateID);
}

// Returns without a message when there is no dialog provider or the user cancels the panel. The
// folder is passed on as given, and nullopt stands for the whole library.
void TemplateLibraryView::exportLibrary(const std::optional<TemplateFolder>& folder) {
    if (!m_dialogs) return;
    SavePanelOptions options;
    options.allowedSuffixes = {QStringLiteral("json")};
    options.proposedName = TemplateLibraryLists::suggestedExportName(folder);
    const auto path = m_dialogs->chooseFileToSave(options);
    if (!path) return;
    m_model.templates().exportTemplateLibrary(*path, folder);
}

void TemplateLibraryView::importLibrary() {
    if (!m_dialogs) return;
    OpenPanelOptions options;
    options.allowedSuffixes = {QStringLiteral("json")};
    options.message = QStringLiteral("퀼미어 템플릿 백업을 선택하세요.");
    const auto path = m_dialogs->chooseFileToOpen(options);
    if (!path) return;
    // Importing has two stages: this call may leave a pending import in the model, and the preview
    // opens only if one is there afterwards.
    m_model.templates().importTemplateLibrary(*path);
    if (m_model.pendingTemplateImport()) showImportPreview();
}

void TemplateLibraryView::showImportPreview() {
    if (m_previewSheet) m_previewSheet->close();
    m_previewSheet = new TemplateImportPreviewSheet(m_model, this);
    m_previewSheet->setAttribute(Qt::WA_DeleteOnClose);
    // However the sheet goes, a preview still pending is cancelled (its own "취소" already did).
    connect(m_previewSheet, &QDialog::finished, this, [this] {
        // finished is raised whether the sheet was accepted or rejected. An import that is already
        // settled leaves nothing pending, so the status line and the log do not report a
        // cancellation for it.
        if (!m_model.pendingTemplateImport()) return;
        m_model.templates().clearPendingTemplateImport();
        m_model.setStatus(QStringLiteral("템플릿 불러오기를 취소했습니다."));
        m_model.diagnosticLog().record(SessionDiagnosticLog::Event::templateImportCancelled);
    });
    m_previewSheet->open();
}

// A drop without text arrives as nullopt and is passed on as it is, so TemplateDragPayload decides
// on it. No redraw is made here; changed folders come back through foldersChanged.
bool TemplateLibraryView::handleFolderDrop(const std::optional<QString>& payload, const QUuid& targetFolderID) {
    return TemplateDragPayload::handleFolderDrop(m_model, payload, targetFolderID);
}

// The target id and folder belong to the card dropped on, while the dragged item is described by
// the payload alone.
bool TemplateLibraryView::handleTemplateDrop(const std::optional<QString>& payload, const QUuid& targetTemplateID,
                                             const QUuid& folderID) {
    return TemplateDragPayload::handleTemplateDrop(m_model, payload, targetTemplateID, folderID);
}

}  // namespace qm
