/*
 * Shows the rows for all, favourite and recent tools above one row per tool folder, and lets
 * folders be selected, dragged and managed from a menu. Clicks and commands go to the workspace,
 * the model or the host's callbacks, and the resulting signals lead back to refresh(), which
 * updates the counts and binds the folder rows again. A folder row works from the copy of its
 * folder that the latest bind() stored; its menu, drag and drop target read that copy when they
 * are used. A drag begins in the event filter on the row's select button and runs inside
 * startDrag(), while signals of the drag session restyle the rows.
 */
#include "app/ui/editing-tools/EditingToolFolderSidebar.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMSidebarFrame.h"
#include "app/ui/components/QMSidebarRows.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingNativeDropTarget.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "templates/LibraryUsageStore.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;
using Kind = EditingLibrarySection::Kind;

namespace {

// The selected look is also given as a description, so that a screen reader can tell it; a row
// that is not selected has its description cleared.
void folderSidebarSetSelected(QMSidebarSelectButton* button, bool on) {
    button->setSelected(on);
    button->setAccessibleDescription(on ? QStringLiteral("선택됨") : QString());
}

}  // namespace

EditingToolFolderSidebar::EditingToolFolderSidebar(AppModel& model, EditingToolsWorkspace& workspace,
                                                   EditingToolFolderSidebarActions actions, const Clock& clock,
                                                   std::function<QPoint()> pointer, QWidget* parent)
    : QWidget(parent), m_model(model), m_workspace(workspace), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("editingTools.sidebar"));
    const QMSidebarFrame frame = makeSidebarFrame(
        *this, {QStringLiteral("도구 폴더"), QStringLiteral("새 도구 폴더"), QStringLiteral("editingTools.sidebar.newFolderIcon"),
                QStringLiteral("새 도구 폴더")});
    m_headerNewFolder = frame.newFolder;
    connect(m_headerNewFolder, &QToolButton::clicked, this, [this] { m_actions.newFolder(); });
    QVBoxLayout* column = frame.column;
    frame.scroll->setObjectName(QStringLiteral("editingTools.sidebar.list"));
    // The section kind, cast to int, is the key of each fixed row. It is cast back for the click
    // handler below and again in refresh(), which finds buttons and badges by it.
    QMSidebarList list = makeSidebarList(
        frame, QStringLiteral("둘러보기"),
        {{int(Kind::all), QStringLiteral("전체 도구"), QStringLiteral("square.grid.2x2"), QStringLiteral("editingTools.sidebar.all")},
         {int(Kind::favorites), QStringLiteral("즐겨찾기"), QStringLiteral("star"), QStringLiteral("editingTools.sidebar.favorites")},
         {int(Kind::recent), QStringLiteral("최근 사용"), QStringLiteral("clock"), QStringLiteral("editingTools.sidebar.recent")}});
    m_list = list.content;
    for (const QMSidebarLine& line : list.collections) {
        line.layout->setContentsMargins(0, 0, 4, 0);
        // Captured by value, because the line it is made from is gone when the click comes.
        const EditingLibrarySection section{Kind(line.key), {}};
        connect(line.button, &QPushButton::clicked, this, [this, section] {
            m_workspace.setSelectedSection(section);
            refresh();  // a click on the selected row toggled its look off
        });
        m_sections.insert(line.key, line.button);
        m_badges.insert(line.key, line.badge);
    }
    m_folderColumn = list.folders;
    // The list as a whole takes folder drags that no row takes (its gaps and its end).
    new EditingNativeDropTarget(m_list, [this] { return m_workspace.containerDropDelegate(true); });
    m_autoScroll = new EditingDragAutoScroll(m_list, m_workspace.dragSession(), clock, std::move(pointer));

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(10, 10, 10, 10);
    footer->setSpacing(8);
    m_footerNewFolder = new QPushButton(symbol(QStringLiteral("plus"), palette().color(QPalette::ButtonText)),
                                        QStringLiteral("새 폴더"), this);
    identify(m_footerNewFolder, QStringLiteral("editingTools.sidebar.newFolder"), QStringLiteral("새 폴더"));
    connect(m_footerNewFolder, &QPushButton::clicked, this, [this] { m_actions.newFolder(); });
    footer->addWidget(m_footerNewFolder);
    column->addLayout(footer);

    connect(&model, &AppModel::editingToolLayoutChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&m_workspace.usage(), &LibraryUsageStore::usageChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&m_workspace, &EditingToolsWorkspace::selectedSectionChanged, this, &EditingToolFolderSidebar::refresh);
    auto& session = m_workspace.dragSession();
    // These three change how rows look or are ordered without changing the model: refresh() takes
    // the folders from previewFolders(), and bind() applies the source and destination styles
    // again.
    connect(&session, &EditingDragSession::planChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&session, &EditingDragSession::sourceChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&session, &EditingDragSession::destinationFolderChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&m_workspace, &EditingToolsWorkspace::folderFocusRequested, this, [this] {
        // The signal carries no folder. It is read from the workspace, and when none is set the
        // focus stays where it is.
        if (m_workspace.keyboardFolderID) focusFolderMenu(*m_workspace.keyboardFolderID);
    });
    refresh();
}

// Read from the column's layout, so the rows come in the order shown; items that are not folder
// rows are skipped.
QList<EditingToolFolderRow*> EditingToolFolderSidebar::folderRows() const {
    QList<EditingToolFolderRow*> out;
    for (int i = 0; i < m_folderColumn->count(); ++i)
        if (auto* row = qobject_cast<EditingToolFolderRow*>(m_folderColumn->itemAt(i)->widget())) out << row;
    return out;
}

void EditingToolFolderSidebar::refresh() {
    // A call that arrives while the rows are being updated returns at once. The flag is cleared on
    // the last line, so a return added in between would block every later refresh.
    if (m_refreshing) return;
    m_refreshing = true;
    const EditingLibrarySection selected = m_workspace.selectedSection();
    setSidebarCount(m_badges.value(int(Kind::all)), m_workspace.allToolResults().size(), QStringLiteral("도구"));
    setSidebarCount(m_badges.value(int(Kind::favorites)), m_workspace.favoriteToolCount(), QStringLiteral("도구"));
    setSidebarCount(m_badges.value(int(Kind::recent)), m_workspace.recentToolResults().size(), QStringLiteral("도구"));
    // Comparing the kind is enough for these rows, as they carry no folder. A folder row compares
    // the whole section with its ID in the callback below.
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
        folderSidebarSetSelected(it.value(), selected.kind == Kind(it.key()));

    // The first callback builds a row, the second fills it through bind(). A new row has no folder
    // yet, so the menu callback is handed the folder when it is called instead of capturing one
    // here.
    syncSidebarFolderRows(
        m_rows, m_folderColumn, m_workspace.previewFolders(),
        [this] {
            return new EditingToolFolderRow(
                m_workspace, [this](QMenu* menu, const EditingToolFolder& folder) { populateMenu(menu, folder); }, m_list);
        },
        [&selected](EditingToolFolderRow* row, const EditingToolFolder& f) { row->bind(f, selected == EditingLibrarySection::folder(f.id)); });
    m_refreshing = false;
}

void EditingToolFolderSidebar::focusFolderMenu(const QUuid& id) {
    // An ID without a row yields null, and the focus does not move.
    if (EditingToolFolderRow* row = m_rows.value(id)) row->menuButton()->setFocus(Qt::OtherFocusReason);
}

void EditingToolFolderSidebar::populateMenu(QMenu* menu, const EditingToolFolder& folder) {
    // The actions capture the ID and not the reference, which points into a row that may be bound
    // to another folder or deleted before an action runs.
    const QUuid id = folder.id;
    const QColor ink = menu->palette().color(QPalette::WindowText);
    QAction* up = menu->addAction(symbol(QStringLiteral("arrow.up"), ink), QStringLiteral("위로 이동"));
    // Worked out when the menu is filled, so an entry reflects the folder order at that moment.
    up->setEnabled(m_workspace.canMoveEditingFolder(id, ReorderDirection::up));
    connect(up, &QAction::triggered, this, [this, id] { m_workspace.moveEditingFolder(id, ReorderDirection::up); });
    QAction* down = menu->addAction(symbol(QStringLiteral("arrow.down"), ink), QStringLiteral("아래로 이동"));
    down->setEnabled(m_workspace.canMoveEditingFolder(id, ReorderDirection::down));
    connect(down, &QAction::triggered, this, [this, id] { m_workspace.moveEditingFolder(id, ReorderDirection::down); });
    menu->addSeparator();
    QAction* rename = menu->addAction(symbol(QStringLiteral("pencil"), ink), QStringLiteral("이름 변경"));
    connect(rename, &QAction::triggered, this, [this, id] {
        // Looked up again at the click, so the host gets the folder as the model now has it. If
        // the folder is gone, nothing happens.
        for (const auto& f : m_model.editingToolLayout().folders)
            if (f.id == id && m_actions.renameFolder) m_actions.renameFolder(f);
    });
    QAction* remove = menu->addAction(symbol(QStringLiteral("trash"), QColor(0xC6, 0x28, 0x28)), QStringLiteral("삭제"));
    // At once, without asking: no tool is lost, they move to the first folder.
    connect(remove, &QAction::triggered, this, [this, id] { m_model.deleteEditingToolFolder(id); });
}

// The base class receives the menu callback before m_folder is constructed, so it must not run
// until the row is complete. From then on it passes the folder of the latest bind().
EditingToolFolderRow::EditingToolFolderRow(EditingToolsWorkspace& workspace,
                                           std::function<void(QMenu*, const EditingToolFolder&)> populate, QWidget* parent)
    : QMSidebarFolderRow(
          QStringLiteral("editingTools.sidebar.folderMenu"),
          [this, populate = std::move(populate)](QMenu* menu) { populate(menu, m_folder); }, parent),
      m_workspace(workspace) {
    setObjectName(QStringLiteral("editingTools.sidebar.folder"));
    connect(m_select, &QPushButton::clicked, this, [this] {
        m_workspace.setSelectedSection(EditingLibrarySection::folder(m_folder.id));
        // The click toggles the button's own look, so it is set again from the workspace.
        // Otherwise a click on the row already selected would show it as not selected.
        folderSidebarSetSelected(m_select, m_workspace.selectedSection() == EditingLibrarySection::folder(m_folder.id));
    });
    // The filter sees mouse events before the button does, which lets a press turn into a drag
    // while a plain click still selects.
    m_select->installEventFilter(this);
    // Lets the menu button be reached with Tab as well as by clicking.
    m_menuButton->setFocusPolicy(Qt::StrongFocus);
    // The delegate is requested with the ID held at that time, so a row bound to another folder
    // needs no new drop target.
    new EditingNativeDropTarget(this, [this] { return m_workspace.dropDelegate(EditingDragItem::folder(m_folder.id)); });
}

void EditingToolFolderRow::bind(const EditingToolFolder& folder, bool selected) {
    // Stored first, because applyAppearance() at the end asks for the drag state by this ID.
    m_folder = folder;
    m_select->setIcon(symbol(folder.icon, palette().color(QPalette::WindowText)));
    m_select->setTitle(folder.name);
    m_select->setToolTip(folder.name);
    // QUuid writes lower-case letters within braces; here the braces are left out and the letters
    // raised, so an ID beginning {3f2a gives a name ending in 3F2A and the rest.
    m_select->setObjectName(QStringLiteral("editingTools.sidebar.folder.") +
                            folder.id.toString(QUuid::WithoutBraces).toUpper());
    folderSidebarSetSelected(m_select, selected);
    // Both kinds of tool count: three local and two AI tools show as 5.
    setSidebarCount(m_count, folder.tools.size() + folder.aiTools.size(), QStringLiteral("도구"));
    m_menuButton->setAccessibleName(folder.name + QStringLiteral(" 도구 폴더 관리"));
    m_menuButton->setToolTip(folder.name + QStringLiteral(" 도구 폴더 관리"));
    applyAppearance();
}

void EditingToolFolderRow::applyAppearance() {
    const EditingDragAppearance look = m_workspace.dragAppearance(EditingDragItem::folder(m_folder.id));
    if (look.isSource) {
        // An effect already on the button is reused, so repeated refreshes during a drag change
        // its opacity and do not install a new one.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_select->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_select);
            m_select->setGraphicsEffect(effect);
        }
        effect->setOpacity(look.contentOpacity());
    } else if (m_select->graphicsEffect()) {
        // The button owns its effect, and setting null deletes it and restores full opacity.
        m_select->setGraphicsEffect(nullptr);
    }
    // The properties carry the state to paintEvent(). Setting them does not repaint the row, hence
    // the update().
    setProperty("dragSource", look.isSource);
    setProperty("dragDestination", look.isDestination);
    update();
}

// Draws nothing outside a drag. A row that is both source and destination gets the source style.
void EditingToolFolderRow::paintEvent(QPaintEvent*) {
    const bool source = property("dragSource").toBool(), destination = property("dragDestination").toBool();
    if (!source && !destination) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint = accent(palette());
    QPainterPath path;
    // Half of a stroke falls outside its path, so the outline is drawn in by one pixel: a row of
    // 200 by 32 gives a shape of 198 by 30 starting at (1, 1).
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), EditingDragAppearance::cornerRadius,
                        EditingDragAppearance::cornerRadius);
    if (source) {
        p.fillPath(path, withAlpha(tint, EditingDragAppearance::sourceFillOpacity));
        QPen pen(tint, EditingDragAppearance::sourceLineWidth);
        // Dash lengths are multiples of the pen width: a dash of 5 with a pen of width 2 would be
        // 10 pixels long.
        pen.setDashPattern({EditingDragAppearance::sourceDash, EditingDragAppearance::sourceGap});
        p.strokePath(path, pen);
    } else {
        p.strokePath(path, QPen(tint, EditingDragAppearance::destinationLineWidth));
    }
}

// Returns false when the workspace supplies nothing to drag, and the caller then treats the move
// as an ordinary one. Otherwise it blocks until the drag has ended.
bool EditingToolFolderRow::startDrag() {
    EditingDragProvider provider = m_workspace.beginFolderDrag(m_folder.id);
    if (provider.isEmpty()) return false;
    // exec() runs an event loop of its own, in which a refresh can delete this row. The guard
    // tells afterwards whether members may still be touched.
    QPointer<EditingToolFolderRow> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(provider.takeMimeData());
    drag->setPixmap(grab());
    drag->exec(EditingDragProvider::supportedActions(), Qt::MoveAction);
    // The drag takes the mouse release, so the button would stay pressed if it were not raised
    // here.
    if (self) m_select->setDown(false);
    return true;
}

bool EditingToolFolderRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_select) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press of another button clears the flag, so a drag starts with the left button
            // alone.
            m_pressed = mouse->button() == Qt::LeftButton;
            m_pressPosition = mouse->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        } else if (event->type() == QEvent::MouseMove && m_pressed) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The distance is horizontal plus vertical travel: with a threshold of 10, a move of 6
            // across and 4 down starts the drag.
            if ((mouse->globalPosition().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the drag, because the row may no longer exist when startDrag()
                // returns; after a true result no member is used. If no drag begins, the next
                // attempt needs a new press.
                m_pressed = false;
                if (startDrag()) return true;
            }
        }
    }
    // Events not used up by a drag go on to the button, which keeps its normal press and click
    // behaviour.
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm
