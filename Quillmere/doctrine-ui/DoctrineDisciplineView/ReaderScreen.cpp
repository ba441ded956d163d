/*
 * Shows the open unit beside a clickable table of contents and keeps both in step with the shared
 * model. Clicks go to the model as coroutine calls; its change signals come back to slots that
 * read the state afresh from the model. The reader pane is either a placeholder or a unit page,
 * and a null m_body marks the former. Once built, a unit page is updated in place, even for
 * another unit. Scroll requests take their own path: exact ones are left to the unit body, the
 * others are carried out here by a cancellable coroutine.
 */
#include "doctrine-ui/DoctrineDisciplineView/ReaderScreen.h"

#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSharedScrollRestoreState.h"
#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineTOCModel.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineUnitBodySlot.h"
#include "suite-ui/VantorSymbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace doctrine {

DoctrineTOCView::DoctrineTOCView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setWordWrap(true);
    // Wrapped titles differ in height, so each row has to be measured; uniform heights would apply
    // one row's height to them all.
    setUniformRowHeights(false);
    setEditTriggers(NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 0px; }"));
    setAccessibleName(QStringLiteral("목차"));
    // Mouse and keyboard end in the same signal, so a listener needs only entryChosen.
    connect(this, &QTreeView::clicked, this, &DoctrineTOCView::entryChosen);
}

// Does nothing unless the view's model is a DoctrineTOCModel, since it walks that model's node
// list instead of its indexes. For entries at depths 1, 2, 3, 2 only nodes 0 and 1 have children,
// so expand runs twice.
void DoctrineTOCView::expandEveryRow() {
    auto* toc = qobject_cast<DoctrineTOCModel*>(model());
    if (!toc) return;
    const auto& nodes = toc->tree().nodes;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i].children.empty()) expand(toc->indexOfNode(i));
}

void DoctrineTOCView::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the keypad's key. Without a current row the press falls through to QTreeView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT entryChosen(currentIndex());
        return;
    }
    QTreeView::keyPressEvent(event);
}

ReaderScreen::ReaderScreen(DoctrineSharedModel model, QWidget* parent) : QWidget(parent), m_model(std::move(model)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    layout->addWidget(split);

    auto* tocPane = new QWidget(split);
    tocPane->setMinimumWidth(130);
    tocPane->setMaximumWidth(350);
    auto* tocLayout = new QVBoxLayout(tocPane);
    tocLayout->setContentsMargins(12, 12, 12, 12);
    tocLayout->setSpacing(6);
    tocLayout->addWidget(doctrineLabel(QStringLiteral("목차"), tocPane, DoctrineViewTextStyle::headline));
    m_tocModel = new DoctrineTOCModel(this);
    m_tocView = new DoctrineTOCView(tocPane);
    m_tocView->setModel(m_tocModel);
    tocLayout->addWidget(m_tocView, 1);
    split->addWidget(tocPane);

    m_pane = new QScrollArea(split);
    m_pane->setMinimumWidth(220);
    // The page follows the pane's width, so the text wraps to it when the splitter moves.
    m_pane->setWidgetResizable(true);
    m_pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pane->setAccessibleName(QStringLiteral("원문"));
    split->addWidget(m_pane);
    // Only the reader pane has a stretch factor, so it takes the extra width when the window
    // grows.
    split->setStretchFactor(1, 1);
    split->setSizes({210, 600});

    connect(m_tocView, &DoctrineTOCView::entryChosen, this, [this](const QModelIndex& index) {
        const QString unit = index.data(DoctrineTOCModel::unitIDRole).toString();
        // A row without a unit ID has nothing to open, so choosing it does nothing.
        if (unit.isEmpty()) return;
        // The lambda captures nothing on purpose: parameters are copied into the coroutine frame,
        // while captures would die with the temporary lambda at the first suspension. The shared
        // model passed by value also stays alive until the opening ends.
        [](DoctrineSharedModel m, QString id) -> qm::Task<void> {
            auto opening = m->open(ContentUnitID(id), std::nullopt);
            co_await opening;
        }(m_model, unit);
    });

    auto* m = m_model.get();
    connect(m, &DoctrineDisciplineModel::tocChanged, this, &ReaderScreen::rebuildToc);
    // These changes can alter the header or the body, so each runs the full in-place refresh. The
    // signals must share one member function type, or the braced list would not compile.
    for (auto signal : {&DoctrineDisciplineModel::currentUnitChanged, &DoctrineDisciplineModel::editionsChanged,
                        &DoctrineDisciplineModel::regulationsChanged, &DoctrineDisciplineModel::readerContentGenerationChanged,
                        &DoctrineDisciplineModel::highlightChanged, &DoctrineDisciplineModel::textSizeChanged})
        connect(m, signal, this, &ReaderScreen::showCurrentUnit);
    // These touch only the buttons and the note, so the unit body is left alone.
    for (auto signal : {&DoctrineDisciplineModel::libraryChanged, &DoctrineDisciplineModel::selectedCitationBlockIDChanged,
                        &DoctrineDisciplineModel::citationChanged})
        connect(m, signal, this, &ReaderScreen::refreshActions);
    connect(m, &DoctrineDisciplineModel::readerScrollRequestChanged, this, &ReaderScreen::scrollRequestChanged);
    // Signals report later changes only; what the model already holds has to be fetched here once.
    rebuildToc();
    showCurrentUnit();
}

// The expansion comes last because expandEveryRow reads the tree that setEntries has just
// replaced.
void ReaderScreen::rebuildToc() {
    m_tocModel->setEntries(m_model->toc());
    m_tocModel->setOpenUnit(m_model->currentUnit() ? std::optional(m_model->currentUnit()->id) : std::nullopt);
    m_tocView->expandEveryRow();
}

// With no unit it makes sure the placeholder is up; with one it builds the page if needed, then
// fills it. The refresh calls must follow buildPage, which leaves the header and the bookmark
// button without text.
void ReaderScreen::showCurrentUnit() {
    m_tocModel->setOpenUnit(m_model->currentUnit() ? std::optional(m_model->currentUnit()->id) : std::nullopt);
    if (!m_model->currentUnit()) {
        // On the very first call m_page is null as well, so the placeholder still gets built.
        if (m_page && !m_body) return;  // the placeholder already
        buildPlaceholder();
        return;
    }
    if (!m_body) buildPage();
    refreshHeader();
    refreshBody();
    refreshActions();
}

void ReaderScreen::buildPlaceholder() {
    // These widgets are children of the old page, which setWidget deletes below. Clearing the
    // pointers keeps refreshActions and scrollTarget, which test m_body, from reaching deleted
    // widgets.
    m_body = nullptr;
    m_editionLine = nullptr;
    m_regulationTitle = nullptr;
    m_bookmark = nullptr;
    m_cite = nullptr;
    m_selectedNote = nullptr;
    m_page = new QWidget;
    auto* layout = new QVBoxLayout(m_page);
    layout->addWidget(
        makeDoctrineEmptyState(QStringLiteral("원문을 선택하세요"), QStringLiteral("목차에서 읽을 위치를 선택하세요."), m_page));
    m_pane->setWidget(m_page);  // the old page goes
}

// Needs a current unit, which showCurrentUnit has checked. The page is made without a parent
// because the scroll area takes ownership in setWidget.
void ReaderScreen::buildPage() {
    m_page = new QWidget;
    auto* layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_editionLine = doctrineLabel(QString(), m_page, DoctrineViewTextStyle::caption);
    // The object name doubles as a scroll identifier: scrollTarget looks it up when the unit body
    // doesn't know the target.
    m_editionLine->setObjectName(QStringLiteral("doctrine.reader.editionLine"));
    doctrineSetSecondary(m_editionLine);
    layout->addWidget(m_editionLine);
    m_regulationTitle = makeDoctrineHighlightedLabel(QString(), std::nullopt, m_page);
    m_regulationTitle->setFont(doctrineFont(m_regulationTitle, DoctrineViewTextStyle::title3, true));
    layout->addWidget(m_regulationTitle);

    auto* actions = new QHBoxLayout;
    m_bookmark = new QPushButton(m_page);
    m_cite = new QPushButton(QStringLiteral("이 항목 인용"), m_page);
    actions->addWidget(m_bookmark);
    actions->addWidget(m_cite);
    actions->addStretch(1);
    layout->addLayout(actions);
    connect(m_bookmark, &QPushButton::clicked, this, [this] {
        // The page is reused for other units, so the unit is read at the click, not captured when
        // the button is made.
        if (m_model->currentUnit()) m_model->toggleBookmark(*m_model->currentUnit());
    });
    connect(m_cite, &QPushButton::clicked, this, [this] {
        [](DoctrineSharedModel m) -> qm::Task<void> {
            auto citing = m->prepareCitation(std::nullopt);
            co_await citing;
        }(m_model);
    });
    m_selectedNote = new QWidget(m_page);
    auto* note = new QHBoxLayout(m_selectedNote);
    note->setContentsMargins(0, 0, 0, 0);
    note->addWidget(VantorSymbols::label(QStringLiteral("text.quote"), 12, palette().color(QPalette::WindowText), m_selectedNote));
    note->addWidget(doctrineLabel(QStringLiteral("선택한 문단을 인용합니다"), m_selectedNote, DoctrineViewTextStyle::caption));
    note->addStretch(1);
    layout->addWidget(m_selectedNote);

    // The unit, size, highlight and scroll values are only the starting state, which refreshBody
    // replaces later. The data source and callbacks are given just this once, so they must not
    // depend on the unit shown now.
    DoctrineBodySlotArguments args;
    args.unit = *m_model->currentUnit();
    args.source = &m_model->dataSource();
    args.size = m_model->textSize();
    args.highlight = m_model->highlight();
    args.scrollRequest = m_model->readerScrollRequest();
    args.contentGeneration = m_model->readerContentGeneration();
    // The model outlives the body: the body is the model's screen's child, and the model is shared.
    DoctrineDisciplineModel* m = m_model.get();
    // Each scroll callback hands back the generation number, which tells the model which request
    // is meant.
    args.callbacks.visibleTextPosition = [m](const DoctrineVisibleTextPosition& p) { m->recordVisibleTextPosition(p); };
    args.callbacks.scrollWillApply = [m](int64_t g) { m->beginProgrammaticScroll(g); };
    args.callbacks.scrollApplied = [m](int64_t g) { m->completeProgrammaticScroll(g); };
    args.callbacks.scrollInterrupted = [m](int64_t g) { m->programmaticScrollInterrupted(g); };
    args.callbacks.scrollAttemptFailed = [m](int64_t g) { m->programmaticScrollFailed(g); };
    // Unlike the callbacks above, this one starts a coroutine that can outlast the page, so it
    // holds a shared reference.
    DoctrineSharedModel shared = m_model;
    args.callbacks.selectParagraph = [shared](const ContentBlockID& block) {
        [](DoctrineSharedModel model, ContentBlockID id) -> qm::Task<void> {
            auto citing = model->prepareCitation(std::move(id));
            co_await citing;
        }(shared, block);
    };
    m_body = qobject_cast<DoctrineUnitBody*>(makeDoctrineUnitBody(std::move(args), m_page));
    layout->addWidget(m_body);
    layout->addStretch(1);
    m_pane->setWidget(m_page);  // the placeholder goes
}

// Finds the edition and regulation by the unit's IDs, taking the first match. Where none is found
// the label is hidden, because the reused page may still hold the previous unit's text.
void ReaderScreen::refreshHeader() {
    const ContentUnit& unit = *m_model->currentUnit();
    const Edition* edition = nullptr;
    for (const auto& e : m_model->editions())
        if (e.id == unit.editionID) {
            edition = &e;
            break;
        }
    if (edition)
        m_editionLine->setText(edition->displayName + QStringLiteral(" · 공식 웹 게시일 ") +
                               edition->officialWebPublicationDate);
    m_editionLine->setVisible(edition != nullptr);

    const Regulation* regulation = nullptr;
    for (const auto& r : m_model->regulations())
        if (r.id == unit.regulationID) {
            regulation = &r;
            break;
        }
    if (regulation) {
        // The range stays empty unless the search hit lies in the regulation title itself, so a
        // hit elsewhere also clears an earlier title highlight.
        std::optional<TextOffsetRange> range;
        const auto& highlight = m_model->highlight();
        if (highlight && highlight->matchLocation.kind == SearchMatchKind::regulationTitle)
            range = highlight->matchLocation.originalTextRange;
        setDoctrineHighlightedLabel(m_regulationTitle, regulation->displayName, range);
    }
    // Without a regulation title there is no "regulation" target to scroll to.
    m_regulationTitle->setObjectName(regulation ? QStringLiteral("regulation") : QString());
    m_regulationTitle->setVisible(regulation != nullptr);
}

void ReaderScreen::refreshBody() {
    m_body->setContent(DoctrineUnitBodyContent{*m_model->currentUnit(), m_model->textSize(), m_model->highlight(),
                                               m_model->readerScrollRequest(), m_model->readerContentGeneration()});
}

// Signals can call this while the placeholder is up, or when the model has a unit but its page
// isn't built yet; both cases end at the first check.
void ReaderScreen::refreshActions() {
    const auto& unit = m_model->currentUnit();
    if (!unit || !m_body) return;
    bool bookmarked = false;
    for (const auto& b : m_model->library().bookmarks) bookmarked = bookmarked || b.unitID == unit->id;
    m_bookmark->setText(bookmarked ? QStringLiteral("즐겨찾기 해제") : QStringLiteral("즐겨찾기"));
    m_cite->setEnabled(m_model->citationPayload().has_value() && !m_model->citation().needsDocumentInspection());
    // A selected block counts only if it belongs to the open unit, so a selection left from
    // another unit doesn't show the note.
    bool selected = false;
    if (const auto& id = m_model->selectedCitationBlockID())
        for (const auto& b : unit->blocks) selected = selected || b.id == *id;
    m_selectedNote->setVisible(selected);
}

QWidget* ReaderScreen::scrollTarget(const QString& id) const {
    // An empty name must stop here: findChild would otherwise return some arbitrary child.
    if (!m_body || id.isEmpty()) return nullptr;
    if (QWidget* view = m_body->viewForScrollIdentity(id)) return view;
    return m_page->findChild<QWidget*>(id);
}

void ReaderScreen::centreOn(const QString& id) {
    QWidget* target = scrollTarget(id);
    if (!target) return;  // an unknown target scrolls nowhere
    // Page coordinates don't change with scrolling, so they can serve directly as scroll bar
    // values.
    const QPoint at = target->mapTo(m_page, QPoint(0, 0));
    const QSize viewport = m_pane->viewport()->size();
    // The text blocks must not take this move for the user's.
    DoctrineSharedScrollRestoreState::scrollProgrammatically(m_pane, [&] {
        // Puts the middle of the target in the middle of the viewport. A target at y 1000, 40
        // high, in a viewport of 600 gives 1000 + 20 - 300 = 720. At y 50 the result is -230,
        // which the scroll bar clamps to 0.
        m_pane->verticalScrollBar()->setValue(at.y() + target->height() / 2 - viewport.height() / 2);
        m_pane->horizontalScrollBar()->setValue(at.x() + target->width() / 2 - viewport.width() / 2);
    });
}

void ReaderScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The constructor starts no scroll run, so a request made before the first showing is picked
    // up here. Later showings find the key set and don't scroll again.
    if (!m_scrollKey) scrollRequestChanged();
}

void ReaderScreen::scrollRequestChanged() {
    const auto& request = m_model->readerScrollRequest();
    // The text blocks carry out exact requests: they hear every change, also one made after
    // the unit was shown.
    if (m_body && m_model->currentUnit()) m_body->setScrollRequest(request, m_model->readerContentGeneration());
    // The generation identifies a request: a repeated signal for generation 7 starts nothing, 8
    // starts a new run. A withdrawn request gives an empty inner key, which differs from the outer
    // one being absent.
    const std::optional<int64_t> key = request ? std::optional(request->generation) : std::nullopt;
    if (m_scrollKey && *m_scrollKey == key) return;
    m_scrollKey = key;
    // The pending run holds the old token and stops at its check. The new run needs its own token,
    // or it would start out cancelled.
    m_scrollCancellation.cancel();
    m_scrollCancellation = qm::CancellationToken();
    carryOutScrollRequest(QPointer<ReaderScreen>(this), m_model, m_scrollCancellation);
}

// Static, with a QPointer instead of this, because the screen may be destroyed while the coroutine
// is suspended.
qm::Task<void> ReaderScreen::carryOutScrollRequest(QPointer<ReaderScreen> self, DoctrineSharedModel model,
                                                   qm::CancellationToken cancellation) {
    co_await doctrineYield();  // the new request's content is laid out first
    if (!self || cancellation.isCancelled()) co_return;
    // Read again after the yield, since the request may have been replaced or withdrawn meanwhile.
    const auto request = model->readerScrollRequest();
    if (!request) co_return;
    if (request->isExact()) co_return;  // the text block of that paragraph carries it out
    model->beginProgrammaticScroll(request->generation);
    self->centreOn(request->targetID);
    co_await doctrineYield();
    // Only the model is used after the second yield, so the begin call gets its matching
    // completion even if the screen is gone, the run was cancelled or the target was unknown.
    model->completeProgrammaticScroll(request->generation);
}

}  // namespace doctrine
