#include "app/ui/editing-tools/EditingToolCardList.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/editing-tools/AIToolCard.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingNativeDropTarget.h"
#include "app/ui/editing-tools/LocalToolCard.h"
#include "editing-tools/EditingToolsWorkspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

QString cardListKey(const EditingLibraryResult& r) {
    return r.id() + u'@' + r.folderID.toString(QUuid::WithoutBraces);
}

}  // namespace

EditingToolCardList::EditingToolCardList(AppModel& model, LibraryUsageStore& usage, const Clock& clock,
                                         std::function<QPoint()> pointer, QWidget* parent)
    : QWidget(parent) {
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.screen"), QStringLiteral("수정 도구"));
    m_workspace = std::make_unique<EditingToolsWorkspace>(model, usage, clock, [pointer] { return QPointF(pointer()); });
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
    new EditingNativeDropTarget(m_content, [this] { return m_workspace->containerDropDelegate(false); });
    auto& session = m_workspace->dragSession();
    m_autoScroll = new EditingDragAutoScroll(m_content, session, clock, pointer);
    m_boundary = new EditingDragBoundary(this, session, pointer);

    connect(&model, &AppModel::editingToolLayoutChanged, this, [this] {
        rebuildFolders();
        rebuildCards();
    });
    connect(&session, &EditingDragSession::planChanged, this, &EditingToolCardList::rebuildCards);
    connect(m_workspace.get(), &EditingToolsWorkspace::selectedSectionChanged, this, [this] {
        rebuildFolders();
        rebuildCards();
    });
    // Opening a card, or a field appearing in it, makes every card taller (they share one
    // height): keep the opened one in view.
    connect(m_workspace.get(), &EditingToolsWorkspace::expandedAIOptionToolChanged, this,
            &EditingToolCardList::revealOpenCard);
    connect(m_workspace.get(), &EditingToolsWorkspace::uniformCardHeightChanged, this, [this] {
        if (m_workspace->expandedAIOptionTool()) revealOpenCard();
    });
    const auto& layoutFolders = model.editingToolLayout().folders;
    if (!layoutFolders.empty()) m_workspace->setSelectedSection(EditingLibrarySection::folder(layoutFolders.front().id));
    rebuildFolders();
    rebuildCards();
}

EditingToolCardList::~EditingToolCardList() {
    // The cards (also those still waiting for deletion) refer to the workspace: they go first.
    m_cards.clear();
    delete m_scroll;
}

void EditingToolCardList::revealOpenCard() {
    if (m_revealPending) return;
    m_revealPending = true;
    QTimer::singleShot(0, this, [this] {
        m_revealPending = false;
        const auto open = m_workspace->expandedAIOptionTool();
        if (!open) return;
        // The cards refit in turns (the opened one, then all to the common height).
        for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (EditingToolCardFrame* card : cards())
            if (card->item().kind == EditingDragItem::Kind::ai && card->item().aiTool == *open)
                m_scroll->ensureWidgetVisible(card, 0, 12);
    });
}

QList<EditingToolCardFrame*> EditingToolCardList::cards() const {
    QList<EditingToolCardFrame*> out;
    for (int i = 0; i < m_cardColumn->count(); ++i)
        if (auto* card = qobject_cast<EditingToolCardFrame*>(m_cardColumn->itemAt(i)->widget())) out << card;
    return out;
}

void EditingToolCardList::rebuildFolders() {
    for (QAbstractButton* b : std::as_const(m_folderButtons)) {
        b->hide();
        b->deleteLater();
    }
    m_folderButtons.clear();
    while (m_folderColumn->count() > 0) delete m_folderColumn->takeAt(0);
    const EditingLibrarySection selected = m_workspace->selectedSection();
    for (const EditingToolFolder& f : m_workspace->previewFolders()) {
        auto* button = new QPushButton(f.name, m_folderColumn->parentWidget());
        const bool chosen = selected.isFolder() && selected.folderID == f.id;
        button->setFlat(!chosen);
        button->setAccessibleDescription(chosen ? QStringLiteral("선택됨") : QString());
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
        button->setAccessibleName(f.name);
        const QUuid id = f.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            m_workspace->dragSession().finish();
            m_workspace->setSelectedSection(EditingLibrarySection::folder(id));
        });
        // A folder row takes a dragged tool into its folder.
        new EditingNativeDropTarget(button, [this, id] { return m_workspace->dropDelegate(EditingDragItem::folder(id)); });
        m_folderColumn->addWidget(button);
        button->show();
        m_folderButtons << button;
    }
    m_folderColumn->addStretch(1);
}

void EditingToolCardList::rebuildCards() {
    const EditingLibrarySection section = m_workspace->selectedSection();
    std::vector<EditingLibraryResult> results;
    for (const auto& r : m_workspace->allToolResults())
        if (section.isFolder() && r.folderID == section.folderID) results.push_back(r);
    results = m_workspace->previewResults(results);

    // Cards are kept by tool and folder: a rebuild during a drag never deletes the card the
    // drag started from while QDrag::exec still runs on it.
    QHash<QString, EditingToolCardFrame*> kept;
    while (m_cardColumn->count() > 0) {
        QLayoutItem* item = m_cardColumn->takeAt(0);
        delete item;
    }
    for (const auto& r : results) {
        const QString key = cardListKey(r);
        EditingToolCardFrame* card = m_cards.take(key);
        if (!card) {
            if (const auto* local = std::get_if<LocalEditingTool>(&r.kind))
                card = new LocalToolCard(*m_workspace, *local, r.folderID, r.folderName, m_content);
            else
                card = new AIToolCard(*m_workspace, std::get<AIToolKind>(r.kind), r.folderID, r.folderName, m_content);
        }
        kept.insert(key, card);
        m_cardColumn->addWidget(card);
        card->show();
    }
    m_cardColumn->addStretch(1);
    for (EditingToolCardFrame* gone : std::as_const(m_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
}

}  // namespace qm
