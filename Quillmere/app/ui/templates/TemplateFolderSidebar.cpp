#include "app/ui/templates/TemplateFolderSidebar.h"

#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMPressableToggle.h"
#include "app/ui/components/QMSidebarFrame.h"
#include "app/ui/templates/TemplateDragHandle.h"
#include "app/ui/templates/TemplateDragPayload.h"
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace qm {

using namespace QMDesign;
using Kind = TemplateLibrarySection::Kind;

namespace {

// A sidebar row's selectable part: an icon and a text on one line, cut at the end when it
// does not fit (the whole text stays in the tooltip and the accessible name).
class TemplateSidebarSelectButton final : public QPushButton {
public:
    TemplateSidebarSelectButton(const QString& icon, QWidget* parent) : QPushButton(parent) {
        QMDesign::pressActsAsClick(this);
        setIcon(symbol(icon, palette().color(QPalette::WindowText)));
        setCheckable(true);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(QMDesign::font(TextStyle::body));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(40);
        setSelected(false);
    }
    void setFullText(const QString& text) {
        m_full = text;
        setAccessibleName(text);
        elide();
    }
    void setSelected(bool on) {
        setChecked(on);
        const QColor c = withAlpha(accent(palette()), 0.16);
        setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:6px 4px;border:none;border-radius:6px;background:%1;}")
                          .arg(on ? c.name(QColor::HexArgb) : QStringLiteral("transparent")));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        elide();
    }

private:
    void elide() {
        const int room = std::max(0, width() - iconSize().width() - 16);
        const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, room);
        setText(shown);
        setToolTip(shown == m_full ? QString() : m_full);
    }
    QString m_full;
};

QLabel* templateSidebarBadge(QWidget* parent) {
    auto* badge = new QMLabel(QString(), TextStyle::caption2, QMLabel::Tone::secondary, parent);
    badge->setTextFormat(Qt::PlainText);
    return badge;
}

void templateSidebarSetCount(QLabel* label, size_t count) {
    label->setVisible(count > 0);   // a count of 0 shows no badge
    label->setText(QString::number(count));
    label->setAccessibleName(QStringLiteral("템플릿 ") + QString::number(count) + QStringLiteral("개"));
}

}  // namespace

TemplateFolderSidebar::TemplateFolderSidebar(TemplateSidebarActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("templates.sidebar"));
    const QMSidebarFrame frame = makeSidebarFrame(
        *this, {QStringLiteral("내 템플릿"), QStringLiteral("새 폴더"), QStringLiteral("templates.sidebar.newFolderIcon"),
                QStringLiteral("새 템플릿 폴더")});
    connect(frame.newFolder, &QToolButton::clicked, this, [this] { m_actions.newFolder(); });
    QVBoxLayout* column = frame.column;
    QScrollArea* scroll = frame.scroll;
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 0, 8, 0);
    rows->setSpacing(2);
    const struct {
        Kind kind;
        const char* title;
        const char* icon;
        const char* id;
    } collections[] = {{Kind::all, "전체 템플릿", "square.grid.2x2", "templates.sidebar.all"},
                       {Kind::favorites, "즐겨찾기", "star", "templates.sidebar.favorites"},
                       {Kind::recent, "최근 사용", "clock", "templates.sidebar.recent"}};
    for (const auto& c : collections) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* button = new TemplateSidebarSelectButton(QString::fromLatin1(c.icon), list);
        button->setObjectName(QString::fromLatin1(c.id));
        button->setFullText(QString::fromUtf8(c.title));
        const TemplateLibrarySection section{c.kind, {}};
        connect(button, &QPushButton::clicked, this, [this, section] { m_actions.select(section); });
        row->addWidget(button, 1);
        auto* badge = templateSidebarBadge(list);
        row->addWidget(badge);
        m_collections.insert(int(c.kind), button);
        m_badges.insert(int(c.kind), badge);
        rows->addLayout(row);
    }
    auto* folders = new QMLabel(QStringLiteral("폴더"), TextStyle::caption, QMLabel::Tone::secondary, list, QFont::DemiBold);
    folders->setContentsMargins(4, 10, 0, 2);
    rows->addWidget(folders);
    m_folderColumn = new QVBoxLayout;
    m_folderColumn->setSpacing(2);
    rows->addLayout(m_folderColumn);
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(10, 10, 10, 10);
    bottom->setSpacing(8);
    m_recovery = new QWidget(this);
    auto* recovery = new QVBoxLayout(m_recovery);
    recovery->setContentsMargins(0, 0, 0, 0);
    recovery->setSpacing(8);
    auto* notice = new QMLabel(QStringLiteral("템플릿 복구가 필요합니다"), TextStyle::caption, QMLabel::Tone::secondary, m_recovery);
    notice->setAlignment(Qt::AlignHCenter);
    recovery->addWidget(notice);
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

QPushButton* TemplateFolderSidebar::collectionButton(Kind kind) const { return m_collections.value(int(kind)); }
QLabel* TemplateFolderSidebar::collectionBadge(Kind kind) const { return m_badges.value(int(kind)); }

void TemplateFolderSidebar::update(const State& state) {
    templateSidebarSetCount(m_badges.value(int(Kind::all)), state.allCount);
    templateSidebarSetCount(m_badges.value(int(Kind::favorites)), state.favoriteCount);
    templateSidebarSetCount(m_badges.value(int(Kind::recent)), state.recentCount);
    for (auto it = m_collections.cbegin(); it != m_collections.cend(); ++it)
        static_cast<TemplateSidebarSelectButton*>(it.value())->setSelected(state.selected.kind == Kind(it.key()));
    m_recovery->setVisible(state.recoveryRequired);
    m_reload->setEnabled(!state.busy);
    m_restore->setEnabled(!state.busy);

    // Rows in library order, made or removed as folders come and go.
    QHash<QUuid, TemplateFolderRow*> kept;
    for (const TemplateFolder& f : *state.folders) {
        TemplateFolderRow* row = m_rows.take(f.id);
        if (!row) row = new TemplateFolderRow(m_actions, m_folderColumn->parentWidget());
        row->bind(f, state.selected == TemplateLibrarySection::folder(f.id));
        kept.insert(f.id, row);
    }
    for (TemplateFolderRow* gone : std::as_const(m_rows)) gone->deleteLater();
    m_rows = kept;
    for (const TemplateFolder& f : *state.folders) {
        TemplateFolderRow* row = m_rows.value(f.id);
        m_folderColumn->removeWidget(row);
        m_folderColumn->addWidget(row);
        row->show();
    }
}

TemplateFolderRow::TemplateFolderRow(const TemplateSidebarActions& actions, QWidget* parent)
    : QWidget(parent), m_actions(actions) {
    setObjectName(QStringLiteral("templates.sidebar.folder"));
    setAcceptDrops(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(8);
    auto* select = new TemplateSidebarSelectButton(QStringLiteral("folder"), this);
    m_select = select;
    connect(m_select, &QPushButton::clicked, this, [this] { m_actions.select(TemplateLibrarySection::folder(m_folder.id)); });
    row->addWidget(m_select, 1);
    m_count = templateSidebarBadge(this);
    row->addWidget(m_count);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("templates.sidebar.folderMenu"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(symbol(QStringLiteral("ellipsis.circle"), secondary(palette())));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    menuOpensOnPress(m_menuButton);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{image:none;width:0;}"));
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_menu->clear();
        if (m_actions.populateFolderMenu) m_actions.populateFolderMenu(m_menu, m_folder);
    });
    row->addWidget(m_menuButton);
    m_handle = new TemplateDragHandle(this);
    row->addWidget(m_handle);
}

void TemplateFolderRow::bind(const TemplateFolder& folder, bool selected) {
    m_folder = folder;
    auto* select = static_cast<TemplateSidebarSelectButton*>(m_select);
    select->setFullText(folder.name);
    select->setToolTip(folder.name);   // the whole name, also when it fits
    select->setSelected(selected);
    m_count->setVisible(true);   // a folder shows its count, 0 included
    m_count->setText(QString::number(folder.templates.size()));
    m_count->setAccessibleName(QStringLiteral("템플릿 ") + QString::number(folder.templates.size()) + QStringLiteral("개"));
    m_menuButton->setAccessibleName(folder.name + QStringLiteral(" 폴더 관리"));
    m_menuButton->setToolTip(folder.name + QStringLiteral(" 폴더 관리"));
    m_handle->setPayload(TemplateDragPayload::folder(folder.id));
}

void TemplateFolderRow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void TemplateFolderRow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void TemplateFolderRow::dropEvent(QDropEvent* event) {
    std::optional<QString> text;
    if (event->mimeData()->hasText()) text = event->mimeData()->text();
    if (m_actions.drop && m_actions.drop(text, m_folder.id))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace qm
