#include "app/ui/editing-tools/EditingToolFolderSidebar.h"

#include "app/AppModel.h"
#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMPressableToggle.h"
#include "app/ui/components/QMSidebarFrame.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingNativeDropTarget.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "templates/LibraryUsageStore.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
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

// A selectable sidebar line: symbol and text, left-aligned, tinted while selected.
QPushButton* folderSidebarSelectButton(const QString& icon, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(symbol(icon, parent->palette().color(QPalette::WindowText)), text, parent);
    pressActsAsClick(button);
    button->setCheckable(true);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font(TextStyle::body));
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setMinimumWidth(40);
    button->setAccessibleName(text);
    return button;
}

void folderSidebarSetSelected(QPushButton* button, bool on) {
    button->setChecked(on);
    button->setAccessibleDescription(on ? QStringLiteral("선택됨") : QString());
    const QColor tint = withAlpha(accent(button->palette()), 0.16);
    button->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:6px 4px;border:none;border-radius:6px;background:%1;}")
                              .arg(on ? tint.name(QColor::HexArgb) : QStringLiteral("transparent")));
}

QLabel* folderSidebarBadge(QWidget* parent) {
    auto* badge = new QMLabel(QString(), TextStyle::caption2, QMLabel::Tone::secondary, parent);
    badge->setTextFormat(Qt::PlainText);
    return badge;
}

void folderSidebarSetCount(QLabel* badge, size_t count) {
    badge->setText(QString::number(qulonglong(count)));
    badge->setAccessibleName(QStringLiteral("도구 ") + QString::number(qulonglong(count)) + QStringLiteral("개"));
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
    QScrollArea* scroll = frame.scroll;
    scroll->setObjectName(QStringLiteral("editingTools.sidebar.list"));
    m_list = new QWidget;
    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(2);
    auto* browse = new QMLabel(QStringLiteral("둘러보기"), TextStyle::caption, QMLabel::Tone::secondary, m_list, QFont::DemiBold);
    browse->setContentsMargins(4, 2, 0, 2);
    rows->addWidget(browse);
    const struct {
        Kind kind;
        const char* title;
        const char* icon;
        const char* id;
        EditingLibrarySection section;
    } sections[] = {
        {Kind::all, "전체 도구", "square.grid.2x2", "editingTools.sidebar.all", EditingLibrarySection::all()},
        {Kind::favorites, "즐겨찾기", "star", "editingTools.sidebar.favorites", EditingLibrarySection::favorites()},
        {Kind::recent, "최근 사용", "clock", "editingTools.sidebar.recent", EditingLibrarySection::recent()},
    };
    for (const auto& s : sections) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->setContentsMargins(0, 0, 4, 0);
        auto* button = folderSidebarSelectButton(QString::fromLatin1(s.icon), QString::fromUtf8(s.title), m_list);
        button->setObjectName(QString::fromLatin1(s.id));
        const EditingLibrarySection section = s.section;
        connect(button, &QPushButton::clicked, this, [this, section] {
            m_workspace.setSelectedSection(section);
            refresh();   // a click on the selected row toggled its look off
        });
        line->addWidget(button, 1);
        auto* badge = folderSidebarBadge(m_list);
        line->addWidget(badge);
        m_sections.insert(int(s.kind), button);
        m_badges.insert(int(s.kind), badge);
        rows->addLayout(line);
    }
    auto* folders = new QMLabel(QStringLiteral("폴더"), TextStyle::caption, QMLabel::Tone::secondary, m_list, QFont::DemiBold);
    folders->setContentsMargins(4, 10, 0, 2);
    rows->addWidget(folders);
    m_folderColumn = new QVBoxLayout;
    m_folderColumn->setSpacing(2);
    rows->addLayout(m_folderColumn);
    rows->addStretch(1);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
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
    connect(&session, &EditingDragSession::planChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&session, &EditingDragSession::sourceChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&session, &EditingDragSession::destinationFolderChanged, this, &EditingToolFolderSidebar::refresh);
    connect(&m_workspace, &EditingToolsWorkspace::folderFocusRequested, this, [this] {
        if (m_workspace.keyboardFolderID) focusFolderMenu(*m_workspace.keyboardFolderID);
    });
    refresh();
}

QList<EditingToolFolderRow*> EditingToolFolderSidebar::folderRows() const {
    QList<EditingToolFolderRow*> out;
    for (int i = 0; i < m_folderColumn->count(); ++i)
        if (auto* row = qobject_cast<EditingToolFolderRow*>(m_folderColumn->itemAt(i)->widget())) out << row;
    return out;
}

void EditingToolFolderSidebar::refresh() {
    if (m_refreshing) return;
    m_refreshing = true;
    const EditingLibrarySection selected = m_workspace.selectedSection();
    folderSidebarSetCount(m_badges.value(int(Kind::all)), m_workspace.allToolResults().size());
    folderSidebarSetCount(m_badges.value(int(Kind::favorites)), m_workspace.favoriteToolCount());
    folderSidebarSetCount(m_badges.value(int(Kind::recent)), m_workspace.recentToolResults().size());
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
        folderSidebarSetSelected(it.value(), selected.kind == Kind(it.key()));

    // Rows are kept by folder: a rebuild during a drag never deletes the row the drag started
    // from while QDrag::exec still runs on it.
    QHash<QUuid, EditingToolFolderRow*> kept;
    const auto folders = m_workspace.previewFolders();
    for (const EditingToolFolder& f : folders) {
        EditingToolFolderRow* row = m_rows.take(f.id);
        if (!row)
            row = new EditingToolFolderRow(
                m_workspace, [this](QMenu* menu, const EditingToolFolder& folder) { populateMenu(menu, folder); }, m_list);
        row->bind(f, selected == EditingLibrarySection::folder(f.id));
        kept.insert(f.id, row);
    }
    for (EditingToolFolderRow* gone : std::as_const(m_rows)) {
        m_folderColumn->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_rows = kept;
    for (const EditingToolFolder& f : folders) {
        EditingToolFolderRow* row = m_rows.value(f.id);
        m_folderColumn->removeWidget(row);
        m_folderColumn->addWidget(row);
        row->show();
    }
    m_refreshing = false;
}

void EditingToolFolderSidebar::focusFolderMenu(const QUuid& id) {
    if (EditingToolFolderRow* row = m_rows.value(id)) row->menuButton()->setFocus(Qt::OtherFocusReason);
}

void EditingToolFolderSidebar::populateMenu(QMenu* menu, const EditingToolFolder& folder) {
    const QUuid id = folder.id;
    const QColor ink = menu->palette().color(QPalette::WindowText);
    QAction* up = menu->addAction(symbol(QStringLiteral("arrow.up"), ink), QStringLiteral("위로 이동"));
    up->setEnabled(m_workspace.canMoveEditingFolder(id, ReorderDirection::up));
    connect(up, &QAction::triggered, this, [this, id] { m_workspace.moveEditingFolder(id, ReorderDirection::up); });
    QAction* down = menu->addAction(symbol(QStringLiteral("arrow.down"), ink), QStringLiteral("아래로 이동"));
    down->setEnabled(m_workspace.canMoveEditingFolder(id, ReorderDirection::down));
    connect(down, &QAction::triggered, this, [this, id] { m_workspace.moveEditingFolder(id, ReorderDirection::down); });
    menu->addSeparator();
    QAction* rename = menu->addAction(symbol(QStringLiteral("pencil"), ink), QStringLiteral("이름 변경"));
    connect(rename, &QAction::triggered, this, [this, id] {
        for (const auto& f : m_model.editingToolLayout().folders)
            if (f.id == id && m_actions.renameFolder) m_actions.renameFolder(f);
    });
    QAction* remove = menu->addAction(symbol(QStringLiteral("trash"), QColor(0xC6, 0x28, 0x28)), QStringLiteral("삭제"));
    // At once, without asking: no tool is lost, they move to the first folder.
    connect(remove, &QAction::triggered, this, [this, id] { m_model.deleteEditingToolFolder(id); });
}

EditingToolFolderRow::EditingToolFolderRow(EditingToolsWorkspace& workspace,
                                           std::function<void(QMenu*, const EditingToolFolder&)> populate, QWidget* parent)
    : QWidget(parent), m_workspace(workspace) {
    setObjectName(QStringLiteral("editingTools.sidebar.folder"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(8);
    m_select = folderSidebarSelectButton(QStringLiteral("folder"), QString(), this);
    connect(m_select, &QPushButton::clicked, this, [this] {
        m_workspace.setSelectedSection(EditingLibrarySection::folder(m_folder.id));
        folderSidebarSetSelected(m_select, m_workspace.selectedSection() == EditingLibrarySection::folder(m_folder.id));
    });
    m_select->installEventFilter(this);
    row->addWidget(m_select, 1);
    m_count = folderSidebarBadge(this);
    row->addWidget(m_count);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("editingTools.sidebar.folderMenu"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setFocusPolicy(Qt::StrongFocus);
    m_menuButton->setIcon(symbol(QStringLiteral("ellipsis.circle"), secondary(palette())));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    menuOpensOnPress(m_menuButton);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{image:none;width:0;}"));
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, [this, populate = std::move(populate)] {
        m_menu->clear();
        populate(m_menu, m_folder);
    });
    row->addWidget(m_menuButton);
    new EditingNativeDropTarget(this, [this] { return m_workspace.dropDelegate(EditingDragItem::folder(m_folder.id)); });
}

void EditingToolFolderRow::bind(const EditingToolFolder& folder, bool selected) {
    m_folder = folder;
    m_select->setIcon(symbol(folder.icon, palette().color(QPalette::WindowText)));
    m_select->setText(folder.name);
    m_select->setToolTip(folder.name);
    m_select->setAccessibleName(folder.name);
    m_select->setObjectName(QStringLiteral("editingTools.sidebar.folder.") +
                            folder.id.toString(QUuid::WithoutBraces).toUpper());
    folderSidebarSetSelected(m_select, selected);
    folderSidebarSetCount(m_count, folder.tools.size() + folder.aiTools.size());
    m_menuButton->setAccessibleName(folder.name + QStringLiteral(" 도구 폴더 관리"));
    m_menuButton->setToolTip(folder.name + QStringLiteral(" 도구 폴더 관리"));
    applyAppearance();
}

void EditingToolFolderRow::applyAppearance() {
    const EditingDragAppearance look = m_workspace.dragAppearance(EditingDragItem::folder(m_folder.id));
    if (look.isSource) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_select->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_select);
            m_select->setGraphicsEffect(effect);
        }
        effect->setOpacity(look.contentOpacity());
    } else if (m_select->graphicsEffect()) {
        m_select->setGraphicsEffect(nullptr);
    }
    setProperty("dragSource", look.isSource);
    setProperty("dragDestination", look.isDestination);
    update();
}

void EditingToolFolderRow::paintEvent(QPaintEvent*) {
    const bool source = property("dragSource").toBool(), destination = property("dragDestination").toBool();
    if (!source && !destination) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint = accent(palette());
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), EditingDragAppearance::cornerRadius,
                        EditingDragAppearance::cornerRadius);
    if (source) {
        p.fillPath(path, withAlpha(tint, EditingDragAppearance::sourceFillOpacity));
        QPen pen(tint, EditingDragAppearance::sourceLineWidth);
        pen.setDashPattern({EditingDragAppearance::sourceDash, EditingDragAppearance::sourceGap});
        p.strokePath(path, pen);
    } else {
        p.strokePath(path, QPen(tint, EditingDragAppearance::destinationLineWidth));
    }
}

bool EditingToolFolderRow::startDrag() {
    EditingDragProvider provider = m_workspace.beginFolderDrag(m_folder.id);
    if (provider.isEmpty()) return false;
    QPointer<EditingToolFolderRow> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(provider.takeMimeData());
    drag->setPixmap(grab());
    drag->exec(EditingDragProvider::supportedActions(), Qt::MoveAction);
    if (self) m_select->setDown(false);
    return true;
}

bool EditingToolFolderRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_select) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_pressed = mouse->button() == Qt::LeftButton;
            m_pressPosition = mouse->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        } else if (event->type() == QEvent::MouseMove && m_pressed) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if ((mouse->globalPosition().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
                m_pressed = false;
                if (startDrag()) return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm
