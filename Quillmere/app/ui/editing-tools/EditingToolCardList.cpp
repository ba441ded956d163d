/*
 * Shows a fixed column of folder buttons beside a scrolled column of tool cards and refills them
 * when the tool layout, the selected section, the drag plan or the usage data changes. Both
 * constructors set m_shown before calling build, which creates the empty columns and connects the
 * signals; the rebuild calls then fill them. From there on, all reading goes through m_shown,
 * whether the workspace is owned or borrowed. Card widgets survive a rebuild through m_cards,
 * while folder buttons are made anew. The destructor takes the cards down while the workspace
 * still exists.
 */
#include "app/ui/editing-tools/EditingToolCardList.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/editing-tools/AIToolCard.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingNativeDropTarget.h"
#include "app/ui/editing-tools/LocalToolCard.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "templates/LibraryUsageStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

// The folder is part of the key because one tool can be listed in two folders, and each listing
// then needs a card of its own.
QString cardListKey(const EditingLibraryResult& r) {
    return r.id() + u'@' + r.folderID.toString(QUuid::WithoutBraces);
}

}  // namespace

// Owns its workspace. The first layout folder is selected when there is one; with no folders the
// workspace keeps the section it started with.
EditingToolCardList::EditingToolCardList(AppModel& model, LibraryUsageStore& usage, const Clock& clock,
                                         std::function<QPoint()> pointer, QWidget* parent)
    : QWidget(parent) {
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.screen"), QStringLiteral("수정 도구"));
    // The lambda takes a copy of pointer, so this has to come before the std::move into build.
    m_workspace = std::make_unique<EditingToolsWorkspace>(model, usage, clock, [pointer] { return QPointF(pointer()); });
    m_shown = m_workspace.get();
    build(clock, std::move(pointer));
    const auto& layoutFolders = model.editingToolLayout().folders;
    if (!layoutFolders.empty()) m_shown->setSelectedSection(EditingLibrarySection::folder(layoutFolders.front().id));
    rebuildFolders();
    rebuildCards();
}

// Borrows the workspace: m_workspace stays null, so nothing here deletes it, and the caller must
// keep it alive longer than this widget.
EditingToolCardList::EditingToolCardList(EditingToolsWorkspace& workspace, const Clock& clock,
                                         std::function<QPoint()> pointer, QWidget* parent)
    : QWidget(parent), m_shown(&workspace) {
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.contents"), QStringLiteral("도구 목록"));
    build(clock, std::move(pointer));
    // The parent is the 180-wide column widget. Once hidden, it takes no room in the row, and
    // buttons that rebuildFolders adds later stay invisible with it.
    m_folderColumn->parentWidget()->hide();
    rebuildCards();
}

// Needs m_shown to be set. It creates the columns without content and may run only once per
// object, since it installs the layout and all connections.
void EditingToolCardList::build(const Clock& clock, std::function<QPoint()> pointer) {
    AppModel& model = m_shown->model();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    auto* folders = new QWidget(this);
    folders->setFixedWidth(180);
    m_folderColumn = new QVBoxLayout(folders);
    m_folderColumn->setContentsMargins(0, 0, 0, 0);
    m_folderColumn->setSpacing(4);
    row->addWidget(folders);

    m_scroll = new QScrollArea(this);
    // The content follows the viewport's width, so with the horizontal bar switched off the cards
    // wrap their texts instead of running out sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QMDesign::identify(m_scroll, QStringLiteral("scrivel.editingTools.grid"), QStringLiteral("도구 목록"));
    m_content = new QWidget(m_scroll);
    m_cardColumn = new QVBoxLayout(m_content);
    m_cardColumn->setContentsMargins(0, 0, 8, 0);
    m_cardColumn->setSpacing(12);
    m_cardColumn->addStretch(1);
    m_scroll->setWidget(m_content);
    row->addWidget(m_scroll, 1);

    // The list's empty area takes what no card takes.
    new EditingNativeDropTarget(m_content, [this] { return m_shown->containerDropDelegate(false); });
    auto& session = m_shown->dragSession();
    m_autoScroll = new EditingDragAutoScroll(m_content, session, clock, pointer);
    m_boundary = new EditingDragBoundary(this, session, pointer);

    connect(&model, &AppModel::editingToolLayoutChanged, this, [this] {
        rebuildFolders();
        rebuildCards();
    });
    connect(&session, &EditingDragSession::planChanged, this, &EditingToolCardList::rebuildCards);
    connect(m_shown, &EditingToolsWorkspace::selectedSectionChanged, this, [this] {
        rebuildFolders();
        rebuildCards();
    });
    // A folder section picks its cards by folderID alone, so changed usage needs no rebuild there.
    connect(&m_shown->usage(), &LibraryUsageStore::usageChanged, this, [this] {
        if (!m_shown->selectedSection().isFolder()) rebuildCards();
    });
    // Opening a card, or a field appearing in it, makes every card taller (they share one
    // height): keep the opened one in view.
    connect(m_shown, &EditingToolsWorkspace::expandedAIOptionToolChanged, this,
            &EditingToolCardList::revealOpenCard);
    connect(m_shown, &EditingToolsWorkspace::uniformCardHeightChanged, this, [this] {
        if (m_shown->expandedAIOptionTool()) revealOpenCard();
    });
}

EditingToolCardList::~EditingToolCardList() {
    // The cards (also those still waiting for deletion) refer to the workspace: they go first.
    m_cards.clear();
    // Deleting the scroll area deletes m_content and every card under it. Left to the QWidget
    // destructor this would come too late: m_workspace is a member and is destroyed before the
    // base class deletes its children.
    delete m_scroll;
}

// Both signals can arrive several times in one turn of the event loop; the flag folds them into
// one scroll, done after the current handlers have returned.
void EditingToolCardList::revealOpenCard() {
    if (m_revealPending) return;
    m_revealPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the layout work below, so a request raised during that work schedules
        // another pass instead of being lost.
        m_revealPending = false;
        const auto open = m_shown->expandedAIOptionTool();
        if (!open) return;
        // The cards refit in turns (the opened one, then all to the common height).
        for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (EditingToolCardFrame* card : cards())
            if (card->item().kind == EditingDragItem::Kind::ai && card->item().aiTool == *open)
                m_scroll->ensureWidgetVisible(card, 0, 12);
    });
}

// Reads the layout rather than m_cards, because a hash has no order. The closing stretch has no
// widget, so the cast gives null and it is skipped.
QList<EditingToolCardFrame*> EditingToolCardList::cards() const {
    QList<EditingToolCardFrame*> out;
    for (int i = 0; i < m_cardColumn->count(); ++i)
        if (auto* card = qobject_cast<EditingToolCardFrame*>(m_cardColumn->itemAt(i)->widget())) out << card;
    return out;
}

void EditingToolCardList::rebuildFolders() {
    // A button's own click can lead here through selectedSectionChanged, so the button is hidden
    // now and deleted only once control is back in the event loop.
    for (QAbstractButton* b : std::as_const(m_folderButtons)) {
        b->hide();
        b->deleteLater();
    }
    m_folderButtons.clear();
    while (m_folderColumn->count() > 0) delete m_folderColumn->takeAt(0);
    const EditingLibrarySection selected = m_shown->selectedSection();
    for (const EditingToolFolder& f : m_shown->previewFolders()) {
        auto* button = new QPushButton(f.name, m_folderColumn->parentWidget());
        const bool chosen = selected.isFolder() && selected.folderID == f.id;
        button->setFlat(!chosen);
        button->setAccessibleDescription(chosen ? QStringLiteral("선택됨") : QString());
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
        button->setAccessibleName(f.name);
        // The handlers below run long after this loop, so they capture a copy of the id and not
        // the reference f.
        const QUuid id = f.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            m_shown->dragSession().finish();
            m_shown->setSelectedSection(EditingLibrarySection::folder(id));
        });
        // A folder row takes a dragged tool into its folder.
        new EditingNativeDropTarget(button, [this, id] { return m_shown->dropDelegate(EditingDragItem::folder(id)); });
        m_folderColumn->addWidget(button);
        button->show();
        m_folderButtons << button;
    }
    m_folderColumn->addStretch(1);
}

void EditingToolCardList::rebuildCards() {
    const EditingLibrarySection section = m_shown->selectedSection();
    std::vector<EditingLibraryResult> results;
    if (section.kind == EditingLibrarySection::Kind::recent) results = m_shown->recentToolResults();
    // Recent results are already complete and in their own order, so the loop then runs over an
    // empty list. The other sections filter the full list here.
    for (const auto& r : section.kind == EditingLibrarySection::Kind::recent ? std::vector<EditingLibraryResult>{}
                                                                             : m_shown->allToolResults()) {
        const bool shown = section.kind == EditingLibrarySection::Kind::all ||
                           (section.isFolder() && r.folderID == section.folderID) ||
                           (section.kind == EditingLibrarySection::Kind::favorites && m_shown->isFavorite(r.id()));
        if (shown) results.push_back(r);
    }
    results = m_shown->previewResults(results);

    // Cards are kept by tool and folder: a rebuild during a drag never deletes the card the
    // drag started from while QDrag::exec still runs on it.
    QHash<QString, EditingToolCardFrame*> kept;
    // Deleting a layout item leaves its widget alone: the cards stay children of m_content and can
    // still be found in m_cards.
    while (m_cardColumn->count() > 0) {
        QLayoutItem* item = m_cardColumn->takeAt(0);
        delete item;
    }
    for (const auto& r : results) {
        const QString key = cardListKey(r);
        // Taking a card out of m_cards leaves there only what no result asked for. With old keys A
        // and B and results B and C, B is reused, C is created and A remains for the removal
        // below.
        EditingToolCardFrame* card = m_cards.take(key);
        if (!card) {
            if (const auto* local = std::get_if<LocalEditingTool>(&r.kind))
                card = new LocalToolCard(*m_shown, *local, r.folderID, r.folderName, m_content);
            else
                card = new AIToolCard(*m_shown, std::get<AIToolKind>(r.kind), r.folderID, r.folderName, m_content);
        }
        kept.insert(key, card);
        m_cardColumn->addWidget(card);
        card->show();
    }
    m_cardColumn->addStretch(1);
    // Deletion is deferred because a rebuild may run while a signal from one of these cards is
    // still being handled; hiding takes them off the screen at once.
    for (EditingToolCardFrame* gone : std::as_const(m_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
}

}  // namespace qm
