/*
 * Builds the scrolling column of tool cards and keeps it in step with the workspace. The
 * constructor makes the fixed widgets once and connects the signals of workspace, model, usage
 * store and drag session to refresh(), which reads the state again, splits the results into local
 * and AI tools and hands cards from m_cards to the two grids. Typing in the search field goes the
 * other way: it changes the workspace, whose signal comes back to refresh(). Opening a card's
 * options leads to revealOpenCard(), which waits for the event loop and the pending layouts before
 * it scrolls.
 */
#include "app/ui/editing-tools/EditingToolContents.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/components/QMSearchField.h"
#include "app/ui/components/QMSectionHeading.h"
#include "app/ui/editing-tools/AIConnectionNotice.h"
#include "app/ui/editing-tools/AIProposalActionBar.h"
#include "app/ui/editing-tools/AIToolCard.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingNativeDropTarget.h"
#include "app/ui/editing-tools/EditingToolGridLayout.h"
#include "app/ui/editing-tools/LocalToolCard.h"
#include "editing-tools/EditingToolSearch.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "templates/LibraryUsageStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace qm {

namespace {

// The folder is part of the key, so one tool listed in two folders gets two cards. The folder name
// is in it because a card receives its name when it is built and refresh() does not update it:
// after a rename the key differs, a new card is built and the old one is dropped.
QString toolContentsCardKey(const EditingLibraryResult& r) {
    return r.id() + u'@' + r.folderID.toString(QUuid::WithoutBraces) + u'@' + r.folderName;
}

QLabel* toolContentsSectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(QMDesign::font(QMDesign::TextStyle::title3, QFont::Bold));
    label->setAccessibleName(text);
    return label;
}

// Holds the column's and the grids' layouts while a refresh shows, hides and re-adds cards.
// Left running, every card shown relays out its grid and the column above it, which makes a
// refresh that brings back many cards quadratic in them.
class ToolContentsLayoutPause {
public:
    ToolContentsLayoutPause(QScrollArea* scroll, std::initializer_list<QLayout*> layouts)
        : m_scroll(scroll), m_layouts(layouts) {
        // A disabled layout ignores the requests that adding, showing and hiding widgets raise, so
        // refresh() can move many cards without a layout pass for each.
        for (QLayout* layout : m_layouts) layout->setEnabled(false);
    }
    ~ToolContentsLayoutPause() {
        // The scroll bar comes or goes with the new height first: the scroll area resizes the
        // content before it shows or hides its bar, which would lay every card out at a width
        // it loses at once. Then everything is laid out once, at the width it keeps.
        QEvent request(QEvent::LayoutRequest);
        // Sent, not posted: it has to take effect here, while the layouts are still off.
        QCoreApplication::sendEvent(m_scroll, &request);
        for (QLayout* layout : m_layouts) {
            // Requests that arrived while the layout was off had no effect, so its cached sizes
            // are dropped and a new request goes to the widget it sits on. That request is posted
            // and runs once control is back in the event loop, or earlier when revealOpenCard()
            // delivers it.
            layout->setEnabled(true);
            layout->invalidate();
            QCoreApplication::postEvent(layout->parentWidget(), new QEvent(QEvent::LayoutRequest));
        }
    }
    // A copy would switch the layouts back on as soon as the first of the two was destroyed.
    ToolContentsLayoutPause(const ToolContentsLayoutPause&) = delete;
    ToolContentsLayoutPause& operator=(const ToolContentsLayoutPause&) = delete;

private:
    QScrollArea* m_scroll;
    QList<QLayout*> m_layouts;
};

}  // namespace

// Widgets are added in the order they appear from top to bottom. Texts and visibility that depend
// on state are left to refresh(), which runs last, when every member it touches has been set.
EditingToolContents::EditingToolContents(AppModel& model, EditingToolsWorkspace& workspace, const Clock& clock,
                                         std::function<QPoint()> pointer, QWidget* parent)
    : QWidget(parent), m_model(model), m_workspace(workspace) {
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.contents"), QStringLiteral("도구 모음"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_scroll = new QScrollArea(this);
    // The content follows the width of the viewport, and with the horizontal bar off the column
    // scrolls up and down but has no bar for moving sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QMDesign::identify(m_scroll, QStringLiteral("scrivel.editingTools.grid"), QStringLiteral("도구 목록"));
    m_content = new QWidget(m_scroll);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(22, 22, 22, 22);
    m_column->setSpacing(16);

    m_heading = new QMSectionHeading(QString(), QString(), m_content);
    m_column->addWidget(m_heading);

    m_search = new QMSearchField(EditingToolSearch::searchPrompt(workspace), m_content);
    m_search->setObjectName(QStringLiteral("scrivel.editingTools.search"));
    // Set before textChanged is connected below, so restoring the workspace's text does not come
    // back as a new search.
    m_search->setText(workspace.searchText);
    m_column->addWidget(m_search);

    // The usage store's warning: its message and the way to start afresh.
    m_usageWarning = new QWidget(m_content);
    m_usageWarning->setObjectName(QStringLiteral("scrivel.editingTools.usageWarning"));
    auto* warningRow = new QHBoxLayout(m_usageWarning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(10);
    const QColor orange = AIConnectionNotice::orange;
    auto* warningSymbol = QMDesign::symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 14, orange, m_usageWarning);
    m_usageWarningText = new QLabel(m_usageWarning);
    // The message comes from the usage store, so it is shown literally and not read as rich text.
    m_usageWarningText->setTextFormat(Qt::PlainText);
    m_usageWarningText->setWordWrap(true);
    m_usageWarningText->setFont(QMDesign::font(QMDesign::TextStyle::caption));
    QPalette warningPalette = m_usageWarningText->palette();
    warningPalette.setColor(QPalette::WindowText, orange);
    m_usageWarningText->setPalette(warningPalette);
    m_usageReset = new QPushButton(QStringLiteral("사용 기록 초기화"), m_usageWarning);
    m_usageReset->setObjectName(QStringLiteral("scrivel.editingTools.resetUsage"));
    m_usageReset->setAccessibleName(QStringLiteral("사용 기록 초기화"));
    m_usageReset->setFont(QMDesign::font(QMDesign::TextStyle::caption));
    warningRow->addWidget(warningSymbol, 0, Qt::AlignVCenter);
    warningRow->addWidget(m_usageWarningText, 1, Qt::AlignVCenter);
    warningRow->addWidget(m_usageReset, 0, Qt::AlignVCenter);
    m_column->addWidget(m_usageWarning);

    // Keeps the place of the empty state in the column while showEmptyState() replaces the widget
    // inside it.
    m_emptyHolder = new QWidget(m_content);
    auto* emptyLayout = new QVBoxLayout(m_emptyHolder);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_emptyHolder);

    m_localHeading = toolContentsSectionLabel(QStringLiteral("문서 도구"), m_content);
    m_column->addWidget(m_localHeading);
    m_localGrid = new QWidget(m_content);
    QMDesign::identify(m_localGrid, QStringLiteral("scrivel.editingTools.localGrid"), QStringLiteral("문서 도구"));
    m_localLayout = new EditingToolGridLayout(m_localGrid);
    m_column->addWidget(m_localGrid);

    m_aiSection = new QWidget(m_content);
    auto* aiHead = new QVBoxLayout(m_aiSection);
    aiHead->setContentsMargins(0, 0, 0, 0);
    aiHead->setSpacing(10);
    aiHead->addWidget(toolContentsSectionLabel(QStringLiteral("AI 도움"), m_aiSection));
    m_actions = new AIProposalActionBar(model, m_aiSection);
    aiHead->addWidget(m_actions);
    m_column->addWidget(m_aiSection);
    auto* divider = new QFrame(m_content);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    QPalette dividerPalette = divider->palette();
    // A plain frame draws its line in the WindowText colour, so the separator colour goes into
    // that role.
    dividerPalette.setColor(QPalette::WindowText, QMDesign::separator(palette()));
    divider->setPalette(dividerPalette);
    m_divider = divider;
    m_column->addWidget(m_divider);
    m_notice = new AIConnectionNotice(model, m_content);
    m_column->addWidget(m_notice);
    m_aiGrid = new QWidget(m_content);
    QMDesign::identify(m_aiGrid, QStringLiteral("scrivel.editingTools.aiGrid"), QStringLiteral("AI 도구"));
    m_aiLayout = new EditingToolGridLayout(m_aiGrid);
    m_column->addWidget(m_aiGrid);
    // Takes the height that is left over, so a short list stays at the top instead of being spread
    // over the viewport.
    m_column->addStretch(1);
    // The scroll area now owns the content and everything in it, which the destructor relies on.
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll);

    // The area between and around the cards takes what no card takes.
    new EditingNativeDropTarget(m_content, [this] { return m_workspace.containerDropDelegate(false); });
    auto& session = workspace.dragSession();
    m_autoScroll = new EditingDragAutoScroll(m_content, session, clock, std::move(pointer));

    connect(m_search, &QMSearchField::textChanged, this, [this](const QString& text) { m_workspace.setSearchText(text); });
    connect(m_usageReset, &QPushButton::clicked, this, [this] {
        // Set before the signal, so that a receiver already finds the flag on.
        m_workspace.showUsageResetConfirmation = true;
        emit usageResetRequested();
    });
    connect(&workspace, &EditingToolsWorkspace::searchTextChanged, this, [this] {
        // Text typed here comes back equal and is not written to the field again, which ends the
        // round trip. Text changed elsewhere differs and is copied in.
        if (m_search->text() != m_workspace.searchText) m_search->setText(m_workspace.searchText);
        refresh();
    });
    connect(&workspace, &EditingToolsWorkspace::selectedSectionChanged, this, &EditingToolContents::refresh);
    connect(&model, &AppModel::editingToolLayoutChanged, this, &EditingToolContents::refresh);
    connect(&model, &AppModel::editingToolNamesChanged, this, &EditingToolContents::refresh);
    connect(&model, &AppModel::editingToolDetailsChanged, this, &EditingToolContents::refresh);
    connect(&workspace.usage(), &LibraryUsageStore::usageChanged, this, &EditingToolContents::refresh);
    // refresh() passes the results through previewResults(), so a new drag plan has to rebuild the
    // grids as well.
    connect(&session, &EditingDragSession::planChanged, this, &EditingToolContents::refresh);
    // Opening a card, or a field appearing in it, makes every card taller (they share one
    // height): keep the opened one in view.
    connect(&workspace, &EditingToolsWorkspace::expandedAIOptionToolChanged, this, &EditingToolContents::revealOpenCard);
    connect(&workspace, &EditingToolsWorkspace::uniformCardHeightChanged, this, [this] {
        // With no card open, a change of height leaves the scroll position alone.
        if (m_workspace.expandedAIOptionTool()) revealOpenCard();
    });
    // The signals report later changes; the state that already exists is read here.
    refresh();
}

EditingToolContents::~EditingToolContents() {
    // The cards (also those still waiting for deletion) refer to the workspace: they go first.
    m_cards.clear();
    // clear() dropped just the pointers. The cards are children of the two grids, so they are
    // destroyed here at once with the scroll area, without waiting for their deleteLater().
    delete m_scroll;
}

// Reads the grids and not m_cards, because m_cards also holds hidden cards and has no order.
QList<EditingToolCardFrame*> EditingToolContents::cards() const {
    QList<EditingToolCardFrame*> out;
    for (EditingToolGridLayout* grid : {m_localLayout, m_aiLayout})
        for (int i = 0; i < grid->count(); ++i)
            if (auto* card = qobject_cast<EditingToolCardFrame*>(grid->itemAt(i)->widget())) out << card;
    return out;
}

// Several calls in one turn of the event loop end in one scroll: the first sets m_revealPending
// and starts the timer, and the others return until it has fired.
void EditingToolContents::revealOpenCard() {
    if (m_revealPending) return;
    m_revealPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the layouts run, so a height change they cause can ask for another
        // reveal.
        m_revealPending = false;
        // Read again here, since the card may have been closed between the call and the timer.
        const auto open = m_workspace.expandedAIOptionTool();
        if (!open) return;
        // The cards refit in turns (the opened one, then all to the common height).
        for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (EditingToolCardFrame* card : cards())
            if (card->item().kind == EditingDragItem::Kind::ai && card->item().aiTool == *open)
                m_scroll->ensureWidgetVisible(card, 0, 12);
    });
}

// The existing widget is kept while title, icon and detail stay the same, so typing on in a search
// that finds nothing need not build a new one.
void EditingToolContents::showEmptyState(bool shown) {
    if (!shown) {
        if (m_empty) {
            m_empty->hide();
            m_empty->deleteLater();
            m_empty = nullptr;
            m_emptyKey.clear();
        }
        m_emptyHolder->hide();
        return;
    }
    const EditingToolEmptyState state = EditingToolSearch::emptyState(m_workspace);
    // The newlines keep the parts apart: title "AB" with icon "c" and title "A" with icon "Bc"
    // give different keys.
    const QString key = state.title + u'\n' + state.icon + u'\n' + state.detail;
    if (!m_empty || key != m_emptyKey) {
        if (m_empty) {
            // deleteLater() leaves the old widget in the holder's layout for a while; hidden, it
            // takes no room beside the new one.
            m_empty->hide();
            m_empty->deleteLater();
        }
        m_empty = new QMEmptyState(state.title, state.icon, state.detail, m_emptyHolder);
        m_empty->setObjectName(QStringLiteral("scrivel.editingTools.emptyState"));
        m_empty->setMinimumHeight(380);
        m_emptyHolder->layout()->addWidget(m_empty);
        m_emptyKey = key;
    }
    m_emptyHolder->show();
    // A child created after its parent was shown stays hidden until it is shown itself.
    m_empty->show();
}

void EditingToolContents::refresh() {
    // Declared first so that it is destroyed last, after the cards are placed and the unused ones
    // hidden. The grids come before the column, so they are switched on again before the layout
    // that contains them.
    const ToolContentsLayoutPause pause(m_scroll, {m_localLayout, m_aiLayout, m_column});
    m_heading->titleLabel()->setText(EditingToolSearch::sectionTitle(m_workspace));
    m_heading->subtitleLabel()->setText(EditingToolSearch::sectionSubtitle(m_workspace));

    const auto& error = m_workspace.usage().persistenceError();
    // The strip is shown exactly while the store reports an error; a hidden strip keeps its last
    // text.
    m_usageWarning->setVisible(error.has_value());
    if (error) {
        m_usageWarningText->setText(*error);
        m_usageWarningText->setAccessibleName(QStringLiteral("사용 기록 저장 오류. ") + *error);
        m_usageWarning->setAccessibleName(QStringLiteral("사용 기록 저장 오류. ") + *error);
    }

    std::vector<EditingLibraryResult> local, ai;
    // The vector is picked from r.kind before push_back moves r out. Both groups keep the order of
    // the results.
    for (auto& r : EditingToolSearch::visibleToolResults(m_workspace))
        (std::holds_alternative<LocalEditingTool>(r.kind) ? local : ai).push_back(std::move(r));
    // Judged on the results before the drag preview, while the headings and grids below go by the
    // previewed lists.
    showEmptyState(local.empty() && ai.empty());
    local = m_workspace.previewResults(local);
    ai = m_workspace.previewResults(ai);
    m_localHeading->setVisible(!local.empty());
    m_localGrid->setVisible(!local.empty());
    m_aiSection->setVisible(!ai.empty());
    m_divider->setVisible(!ai.empty());
    m_notice->setVisible(!ai.empty());
    m_aiGrid->setVisible(!ai.empty());

    // Cards are kept by tool and folder: a rebuild during a drag never deletes the card the
    // drag started from while QDrag::exec still runs on it, and a keystroke builds no card
    // that was built before. A card leaves only when its tool left the folder it names.
    QSet<QString> shown;
    // The grids are emptied, but m_cards keeps the pointers and place() puts the cards back in the
    // new order.
    m_localLayout->clear();
    m_aiLayout->clear();
    const auto place = [&](const std::vector<EditingLibraryResult>& results, QWidget* grid, EditingToolGridLayout* layout) {
        for (const auto& r : results) {
            const QString key = toolContentsCardKey(r);
            // A new key starts with a null pointer, which is filled through this reference. An
            // insertion into a QHash can move its entries, so the reference must not be used after
            // another key is added.
            EditingToolCardFrame*& card = m_cards[key];
            if (!card) {
                // Whatever is not a local tool has to hold an AIToolKind, since std::get throws on
                // any other type.
                if (const auto* tool = std::get_if<LocalEditingTool>(&r.kind))
                    card = new LocalToolCard(m_model, m_workspace, *tool, r.folderID, r.folderName, grid);
                else
                    card = new AIToolCard(m_model, m_workspace, std::get<AIToolKind>(r.kind), r.folderID, r.folderName, grid);
            }
            shown.insert(key);
            layout->addWidget(card);
            // A reused card may have been hidden by an earlier refresh.
            card->show();
        }
    };
    place(local, m_localGrid, m_localLayout);
    place(ai, m_aiGrid, m_aiLayout);
    // Holds the keys of the workspace's full tool list, against which the cards not shown are
    // checked. If a search leaves out a card whose tool is still in its folder, its key is found
    // here and the card is hidden but kept. If the tool has moved from folder A to B, the key with
    // A is missing and that card is deleted.
    QSet<QString> current;
    for (const auto& r : m_workspace.allToolResults()) current.insert(toolContentsCardKey(r));
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        if (current.contains(it.key())) {
            ++it;
            continue;
        }
        // Deletion waits for the event loop, in case a call on this card is still on the stack.
        it.value()->deleteLater();
        // erase() returns the next entry, so this branch must not advance the iterator itself.
        it = m_cards.erase(it);
    }
}

}  // namespace qm
