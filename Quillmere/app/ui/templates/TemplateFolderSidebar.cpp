/*
 * Builds the left column of the template screen once and then keeps it in step with the State
 * passed to update(). The widgets decide nothing themselves: a click, a folder menu or a drop goes
 * to a function in TemplateSidebarActions, and the result comes back as a new State. The sidebar
 * owns the one copy of those functions, and its folder rows refer to it. A row must be given its
 * folder through bind() before its menu, its drag handle or a drop on it has an id to work with.
 */
#include "app/ui/templates/TemplateFolderSidebar.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSidebarFrame.h"
#include "app/ui/components/QMSidebarRows.h"
#include "app/ui/templates/TemplateDragHandle.h"
#include "app/ui/templates/TemplateDragPayload.h"
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace qm {

using namespace QMDesign;
using Kind = TemplateLibrarySection::Kind;

namespace {

// For the three collections only. Folder rows set their count themselves in bind(), because they
// also show 0.
void templateSidebarSetCount(QLabel* label, size_t count) {
    label->setVisible(count > 0);  // a count of 0 shows no badge
    setSidebarCount(label, count, QStringLiteral("템플릿"));
}

}  // namespace

// The click handlers read m_actions through this at click time. They call select, newFolder,
// reload, restore, importLibrary and exportLibrary without a test, so these must be set: calling
// an empty std::function throws. Only populateFolderMenu and drop may be left empty.
TemplateFolderSidebar::TemplateFolderSidebar(TemplateSidebarActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("templates.sidebar"));
    const QMSidebarFrame frame = makeSidebarFrame(
        *this, {QStringLiteral("내 템플릿"), QStringLiteral("새 폴더"), QStringLiteral("templates.sidebar.newFolderIcon"),
                QStringLiteral("새 템플릿 폴더")});
    connect(frame.newFolder, &QToolButton::clicked, this, [this] { m_actions.newFolder(); });
    QVBoxLayout* column = frame.column;
    // Each line's key is its Kind cast to int. It comes back with the finished line, so the same
    // number finds the button and the badge in the two hashes and turns into a Kind again in the
    // loop below.
    QMSidebarList list = makeSidebarList(
        frame, QString(),
        {{int(Kind::all), QStringLiteral("전체 템플릿"), QStringLiteral("square.grid.2x2"), QStringLiteral("templates.sidebar.all")},
         {int(Kind::favorites), QStringLiteral("즐겨찾기"), QStringLiteral("star"), QStringLiteral("templates.sidebar.favorites")},
         {int(Kind::recent), QStringLiteral("최근 사용"), QStringLiteral("clock"), QStringLiteral("templates.sidebar.recent")}});
    for (const QMSidebarLine& line : list.collections) {
        // Captured by value in the handler, since this local is gone after its turn of the loop. A
        // collection needs no folder id, so that field stays empty.
        const TemplateLibrarySection section{Kind(line.key), {}};
        connect(line.button, &QPushButton::clicked, this, [this, section] { m_actions.select(section); });
        m_collections.insert(line.key, line.button);
        m_badges.insert(line.key, line.badge);
    }
    // Kept because the folder rows are not made here: update() adds and refreshes them in this
    // layout.
    m_folderColumn = list.folders;

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(10, 10, 10, 10);
    bottom->setSpacing(8);
    // Notice, reload and restore share one parent widget, so hiding it takes away the whole block
    // with its spacing. Within it update() still shows or hides the two buttons one by one.
    m_recovery = new QWidget(this);
    auto* recovery = new QVBoxLayout(m_recovery);
    recovery->setContentsMargins(0, 0, 0, 0);
    recovery->setSpacing(8);
    auto* notice = new QMLabel(QStringLiteral("템플릿 복구가 필요합니다"), TextStyle::caption, QMLabel::Tone::secondary, m_recovery);
    notice->setAlignment(Qt::AlignHCenter);
    notice->setWordWrap(true);
    notice->setObjectName(QStringLiteral("templates.sidebar.recoveryNotice"));
    recovery->addWidget(notice);
    m_recoveryText = notice;
    m_reload = new QPushButton(symbol(QStringLiteral("arrow.clockwise.circle"), palette().color(QPalette::ButtonText)),
                               QStringLiteral("파일 다시 읽기"), m_recovery);
    identify(m_reload, QStringLiteral("templates.sidebar.reload"), QStringLiteral("파일 다시 읽기"));
    connect(m_reload, &QPushButton::clicked, this, [this] { m_actions.reload(); });
    recovery->addWidget(m_reload);
    m_restore = new QPushButton(symbol(QStringLiteral("arrow.clockwise"), palette().color(QPalette::ButtonText)),
                                QStringLiteral("백업에서 복구"), m_recovery);
    identify(m_restore, QStringLiteral("templates.sidebar.restore"), QStringLiteral("백업에서 복구"));
    connect(m_restore, &QPushButton::clicked, this, [this] { m_actions.restore(); });
    recovery->addWidget(m_restore);
    bottom->addWidget(m_recovery);
    auto* add = new QPushButton(symbol(QStringLiteral("plus"), palette().color(QPalette::ButtonText)), QStringLiteral("새 폴더"), this);
    identify(add, QStringLiteral("templates.sidebar.newFolder"), QStringLiteral("새 폴더"));
    connect(add, &QPushButton::clicked, this, [this] { m_actions.newFolder(); });
    bottom->addWidget(add);
    auto* transfer = new QHBoxLayout;
    transfer->setSpacing(8);
    auto* importButton = new QPushButton(symbol(QStringLiteral("square.and.arrow.down"), palette().color(QPalette::ButtonText)),
                                         QStringLiteral("불러오기"), this);
    auto* exportButton = new QPushButton(symbol(QStringLiteral("square.and.arrow.up"), palette().color(QPalette::ButtonText)),
                                         QStringLiteral("내보내기"), this);
    for (QPushButton* b : {importButton, exportButton}) {
        b->setFont(QMDesign::font(TextStyle::caption));
        transfer->addWidget(b);
    }
    identify(importButton, QStringLiteral("templates.sidebar.import"), QStringLiteral("불러오기"));
    identify(exportButton, QStringLiteral("templates.sidebar.export"), QStringLiteral("내보내기"));
    connect(importButton, &QPushButton::clicked, this, [this] { m_actions.importLibrary(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { m_actions.exportLibrary(); });
    bottom->addLayout(transfer);
    column->addLayout(bottom);
}

// Kind::folder has no entry in the hash, so value() gives a null pointer for it, here and for the
// badge below.
QPushButton* TemplateFolderSidebar::collectionButton(Kind kind) const { return m_collections.value(int(kind)); }
QLabel* TemplateFolderSidebar::collectionBadge(Kind kind) const { return m_badges.value(int(kind)); }

// Safe to repeat with any State, as each visible property is set anew and nothing depends on the
// last call. state.folders is null by default but is dereferenced below, so the caller must set
// it, to an empty list if there are no folders.
void TemplateFolderSidebar::update(const State& state) {
    templateSidebarSetCount(m_badges.value(int(Kind::all)), state.allCount);
    templateSidebarSetCount(m_badges.value(int(Kind::favorites)), state.favoriteCount);
    templateSidebarSetCount(m_badges.value(int(Kind::recent)), state.recentCount);
    // Only the kind is compared. With a folder selected its kind matches none of the three keys,
    // so the collections are all deselected and the folder's row carries the selection.
    for (auto it = m_collections.cbegin(); it != m_collections.cend(); ++it)
        it.value()->setSelected(state.selected.kind == Kind(it.key()));
    // Two conditions give three looks. Recovery needed and no storage problem: the standard notice
    // with both buttons. Both at once: the problem's text with reload only. A storage problem
    // alone: its text with no button.
    m_recovery->setVisible(state.recoveryRequired || !state.storageProblem.isEmpty());
    m_recoveryText->setText(state.storageProblem.isEmpty() ? QStringLiteral("템플릿 복구가 필요합니다") : state.storageProblem);
    m_reload->setVisible(state.recoveryRequired);
    m_restore->setVisible(state.recoveryRequired && state.storageProblem.isEmpty());
    // While busy the buttons stay in place but cannot be pressed, so the layout does not jump.
    m_reload->setEnabled(!state.busy);
    m_restore->setEnabled(!state.busy);

    // The first function makes a row when one is needed, the second binds a row to its folder and
    // selection. A new row's parent is the widget that holds the folder layout. The second
    // captures state by reference, so it must not be kept beyond this call.
    syncSidebarFolderRows(
        m_rows, m_folderColumn, *state.folders, [this] { return new TemplateFolderRow(m_actions, m_folderColumn->parentWidget()); },
        [&state](TemplateFolderRow* row, const TemplateFolder& f) { row->bind(f, state.selected == TemplateLibrarySection::folder(f.id)); });
}

// The menu function goes to the base class before m_actions and m_folder are constructed.
// Capturing this is fine as long as it runs only when a menu is wanted, after construction.
// m_actions is a reference to the sidebar's member, not a copy, so a row must not be used after
// its sidebar is gone.
TemplateFolderRow::TemplateFolderRow(const TemplateSidebarActions& actions, QWidget* parent)
    : QMSidebarFolderRow(
          QStringLiteral("templates.sidebar.folderMenu"),
          [this](QMenu* menu) {
              if (m_actions.populateFolderMenu) m_actions.populateFolderMenu(menu, m_folder);
          },
          parent),
      m_actions(actions) {
    setObjectName(QStringLiteral("templates.sidebar.folder"));
    setAcceptDrops(true);
    // The id is read at click time, so the connection made once here follows later calls of
    // bind().
    connect(m_select, &QPushButton::clicked, this, [this] { m_actions.select(TemplateLibrarySection::folder(m_folder.id)); });
    m_handle = new TemplateDragHandle(this);
    rowLayout()->addWidget(m_handle);
}

// Takes a copy of the folder, so menu, click and drop do not depend on the caller's list staying
// alive. The copy is as old as the last bind(), and so is the drag payload set at the end: both
// must be renewed together or a drag would name another folder than the row shows.
void TemplateFolderRow::bind(const TemplateFolder& folder, bool selected) {
    m_folder = folder;
    m_select->setTitleCutToFit(folder.name);
    m_select->setToolTip(folder.name);  // the whole name, also when it fits
    m_select->setSelected(selected);
    m_count->setVisible(true);  // a folder shows its count, 0 included
    setSidebarCount(m_count, folder.templates.size(), QStringLiteral("템플릿"));
    m_menuButton->setAccessibleName(folder.name + QStringLiteral(" 폴더 관리"));
    m_menuButton->setToolTip(folder.name + QStringLiteral(" 폴더 관리"));
    m_handle->setPayload(TemplateDragPayload::folder(folder.id));
}

// Looks only at whether there is text, not at what it says. A foreign text is therefore let in
// while it hovers and turned down in dropEvent().
void TemplateFolderRow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void TemplateFolderRow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

// Without text the action still runs, with an empty optional, and can refuse by itself. Its result
// decides the event: true accepts the proposed action, false or an unset drop ignores it, which
// tells the drag's source that nothing was taken.
void TemplateFolderRow::dropEvent(QDropEvent* event) {
    std::optional<QString> text;
    if (event->mimeData()->hasText()) text = event->mimeData()->text();
    if (m_actions.drop && m_actions.drop(text, m_folder.id))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace qm
