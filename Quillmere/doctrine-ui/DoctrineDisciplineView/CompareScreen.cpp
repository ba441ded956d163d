/*
 * Shows two editions side by side, one matched change at a time, with pickers for the editions and
 * the kind of change. User input is written to the model and the widgets are redrawn from the
 * model's signals, so the model stays the one source of what is shown. refreshResult() chooses
 * between a loading, an empty and a result page; the result page is built once by
 * buildResultPage() and then filled by refreshSide() and refreshEvidence(), which rebuild their
 * part only when the units or the evidence differ. Replaced widgets are hidden and deleted later,
 * because a click on one of them may still be running.
 */
#include "doctrine-ui/DoctrineDisciplineView/CompareScreen.h"

#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineUnitBodySlot.h"
#include "suite-ui/VantorSymbols.h"

#include <QComboBox>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace doctrine {

namespace {

QComboBox* comparePicker(const QString& title, QHBoxLayout* row, QWidget* parent) {
    row->addWidget(doctrineLabel(title, parent));
    auto* picker = new QComboBox(parent);
    picker->setAccessibleName(title);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(picker);
    return picker;
}

// Follows the model without sending signals back. An edition that is not in the list gives index
// -1, which leaves the picker with nothing selected.
void compareSelect(QComboBox* picker, const QVariant& data) {
    QSignalBlocker block(picker);
    picker->setCurrentIndex(picker->findData(data));
}

QVariant compareEditionData(const std::optional<EditionID>& id) { return id ? QVariant(id->rawValue()) : QVariant(); }

}  // namespace

QString CompareScreen::changeLabel(ComparisonChange change) {
    switch (change) {
    case ComparisonChange::modified: return QStringLiteral("수정");
    case ComparisonChange::added: return QStringLiteral("신설");
    case ComparisonChange::deleted: return QStringLiteral("삭제");
    case ComparisonChange::moved: return QStringLiteral("이동");
    case ComparisonChange::renumbered: return QStringLiteral("번호 변경");
    case ComparisonChange::split: return QStringLiteral("분할");
    case ComparisonChange::merged: return QStringLiteral("병합");
    case ComparisonChange::reviewRequired: return QStringLiteral("확인 필요");
    }
    // Reached only by a value outside the enumeration. Without a default case, a compiler that
    // checks switches can point out a kind that has no label yet.
    return {};
}

// The index counts from 0 and is shown from 1: index 0 of 12 with the kinds moved and modified
// gives "1 / 12 · 수정 · 이동", whatever order the set lists them in. An empty set leaves just the
// count and its separator.
QString CompareScreen::heading(int64_t shownIndex, size_t count, const ComparisonChangeSet& changes) {
    std::vector<QString> labels;
    for (auto c : changes.members()) labels.push_back(changeLabel(c));
    // Code-point order: compare as UTF-32, so text beyond the basic plane sorts by its code point too.
    std::sort(labels.begin(), labels.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    QStringList joined(labels.begin(), labels.end());
    return QStringLiteral("%1 / %2 · ").arg(shownIndex + 1).arg(count) + joined.join(QStringLiteral(" · "));
}

CompareScreen::CompareScreen(DoctrineSharedModel model, QWidget* parent) : QWidget(parent), m_model(std::move(model)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 14, 14, 14);
    m_layout->setSpacing(10);

    auto* editionRow = new QHBoxLayout;
    m_from = comparePicker(QStringLiteral("왼쪽 판본"), editionRow, this);
    editionRow->addWidget(VantorSymbols::label(QStringLiteral("arrow.right"), 14, palette().color(QPalette::WindowText), this));
    m_to = comparePicker(QStringLiteral("오른쪽 판본"), editionRow, this);
    auto* compare = new QPushButton(QStringLiteral("비교"), this);
    editionRow->addWidget(compare);
    editionRow->addStretch(1);
    m_layout->addLayout(editionRow);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(doctrineLabel(QStringLiteral("변경 종류"), this));
    m_filter = new QComboBox(this);
    m_filter->setAccessibleName(QStringLiteral("변경 종류"));
    m_filter->setMaximumWidth(230);
    // The entry for all changes carries an invalid QVariant, which the handler below turns into no
    // filter; the others carry the number of their kind.
    m_filter->addItem(QStringLiteral("전체 변경"), QVariant());
    for (auto c : allComparisonChanges) m_filter->addItem(changeLabel(c), int(c));
    filterRow->addWidget(m_filter);
    filterRow->addStretch(1);
    m_previous = new QPushButton(QStringLiteral("이전 변경"), this);
    m_next = new QPushButton(QStringLiteral("다음 변경"), this);
    filterRow->addWidget(m_previous);
    filterRow->addWidget(m_next);
    m_layout->addLayout(filterRow);

    m_progress = doctrineProgressRow(QStringLiteral("두 판본을 비교하는 중"), this);
    m_layout->addWidget(m_progress);

    // activated is sent for a choice by the user and not when code sets the index, so refreshing
    // the pickers from the model does not loop back here.
    connect(m_from, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_from->itemData(i);
        if (v.isValid()) m_model->setComparisonFrom(EditionID(v.toString()));
    });
    connect(m_to, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_to->itemData(i);
        if (v.isValid()) m_model->setComparisonTo(EditionID(v.toString()));
    });
    connect(m_filter, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_filter->itemData(i);
        m_model->setChangeFilter(v.isValid() ? std::optional(ComparisonChange(v.toInt())) : std::nullopt);
    });
    connect(compare, &QPushButton::clicked, this, &CompareScreen::startLoad);
    connect(m_previous, &QPushButton::clicked, this,
            [this] { m_model->setComparisonIndex(std::max<int64_t>(m_model->comparisonIndex() - 1, 0)); });
    // There is no upper limit here; refreshResult() disables the button once the last shown item
    // is reached.
    connect(m_next, &QPushButton::clicked, this, [this] { m_model->setComparisonIndex(m_model->comparisonIndex() + 1); });

    auto* m = m_model.get();
    // New editions can change the pickers' entries as well as the side titles, which are looked up
    // by edition id.
    connect(m, &DoctrineDisciplineModel::editionsChanged, this, [this] {
        fillEditionPickers();
        refreshResult();
    });
    connect(m, &DoctrineDisciplineModel::comparisonFromChanged, this, [this] {
        refreshPickers();
        // The picker is refreshed in any case, but a signal that brings the same value does not
        // start another comparison.
        if (m_model->comparisonFrom() == m_seenFrom) return;
        m_seenFrom = m_model->comparisonFrom();
        startLoad();
    });
    connect(m, &DoctrineDisciplineModel::comparisonToChanged, this, [this] {
        refreshPickers();
        if (m_model->comparisonTo() == m_seenTo) return;
        m_seenTo = m_model->comparisonTo();
        startLoad();
    });
    connect(m, &DoctrineDisciplineModel::changeFilterChanged, this, [this] {
        refreshPickers();
        if (m_model->changeFilter() == m_seenFilter) return;
        m_seenFilter = m_model->changeFilter();
        // The index counts within the filtered list, so a new filter starts at its first item;
        // item 7 of the full list may not exist among three filtered ones.
        m_model->setComparisonIndex(0);
    });
    for (auto signal : {&DoctrineDisciplineModel::comparisonsChanged, &DoctrineDisciplineModel::comparisonIndexChanged,
                        &DoctrineDisciplineModel::isComparingChanged, &DoctrineDisciplineModel::textSizeChanged})
        connect(m, signal, this, &CompareScreen::refreshResult);
    // The present values count as already seen. No comparison starts from the constructor;
    // showEvent() does that.
    m_seenFrom = m_model->comparisonFrom();
    m_seenTo = m_model->comparisonTo();
    m_seenFilter = m_model->changeFilter();
    fillEditionPickers();
    refreshResult();
}

void CompareScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and need no new comparison. A show from within the application does.
    if (!event->spontaneous()) startLoad();
}

void CompareScreen::startLoad() {
    // The lambda captures nothing and takes the model as a parameter, because parameters are
    // copied into the coroutine's frame while captures would vanish with the temporary lambda. The
    // task thus keeps its own hold on the model if the screen closes.
    [](DoctrineSharedModel m) -> qm::Task<void> { co_await m->loadComparisons(); }(m_model);
}

void CompareScreen::fillEditionPickers() {
    for (QComboBox* picker : {m_from, m_to}) {
        QSignalBlocker block(picker);
        picker->clear();
        for (const auto& e : m_model->editions()) picker->addItem(e.displayName, e.id.rawValue());
    }
    // Clearing the pickers lost their selection; this puts it back from the model.
    refreshPickers();
}

void CompareScreen::refreshPickers() {
    compareSelect(m_from, compareEditionData(m_model->comparisonFrom()));
    compareSelect(m_to, compareEditionData(m_model->comparisonTo()));
    const auto& filter = m_model->changeFilter();
    if (filter) {
        compareSelect(m_filter, int(*filter));
    } else {
        // Set by position, as this entry has no data of its own to search for.
        QSignalBlocker block(m_filter);
        m_filter->setCurrentIndex(0);  // "전체 변경"
    }
}

void CompareScreen::refreshResult() {
    const auto shown = m_model->filteredComparisons();
    const int64_t index = m_model->comparisonIndex();
    m_previous->setEnabled(index >= 1);
    // With three items shown, index 1 allows a next one (2 < 3) and index 2 does not (3 < 3
    // fails).
    m_next->setEnabled(index + 1 < int64_t(shown.size()));
    m_progress->setVisible(m_model->isComparing());

    // A result page stays up while a new comparison runs, as long as the filtered list still has
    // items; the progress row alone then shows the work.
    if (shown.empty()) {
        const ResultPage page = m_model->isComparing() ? ResultPage::loading : ResultPage::empty;
        // The right page is already up, and building it again would gain nothing.
        if (page == m_page) return;
        auto* area = new QWidget(this);
        auto* layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        if (page == ResultPage::empty)
            layout->addWidget(makeDoctrineEmptyState(
                QStringLiteral("표시할 비교 항목이 없습니다"),
                QStringLiteral("다른 변경 종류를 선택하거나 판본을 확인하세요. 공백만 달라진 항목은 기본적으로 제외합니다."),
                area));
        else
            layout->addStretch(1);
        showPage(page, area);
        return;
    }
    if (m_page != ResultPage::result) buildResultPage();
    // The index can lie past the end after the list has shrunk: 7 with three items shows item 2,
    // headed "3 / 3". The model's own index is not changed here.
    const int64_t i = std::min<int64_t>(index, int64_t(shown.size()) - 1);
    // Refers into the local list, which lives until the end of this function; nothing below may
    // keep the reference.
    const auto& c = shown[size_t(i)];
    m_heading->setText(heading(i, shown.size(), c.changes));
    m_warning->setVisible(c.reviewStatus == CrosswalkReviewStatus::reviewRequired);
    refreshSide(m_sides[0], c.sourceUnits, m_model->comparisonFrom());
    refreshSide(m_sides[1], c.targetUnits, m_model->comparisonTo());
    refreshEvidence(c.evidence);
}

// Swaps the area below the rows and records which page it is. For a page other than the result it
// also forgets the pointers into the old result, whose widgets are about to be deleted; the
// cleared evidence makes the next result page fill that part again.
void CompareScreen::showPage(ResultPage page, QWidget* area) {
    area->setObjectName(QStringLiteral("doctrine.compare.result"));
    if (m_result) {
        delete m_layout->replaceWidget(m_result, area);  // the old widget's layout item is ours
        m_result->hide();
        m_result->deleteLater();  // a button of the old result may be mid-click
    } else {
        // The first page has nothing to replace and takes all the height left over by the rows
        // above.
        m_layout->addWidget(area, 1);
    }
    m_result = area;
    m_page = page;
    if (page != ResultPage::result) {
        m_heading = m_warning = nullptr;
        for (auto& side : m_sides) side = SidePage{};
        m_evidenceScroll = nullptr;
        m_shownEvidence.reset();
    }
}

// Builds the frame of the result page without its content. refreshResult() calls it when another
// page is up and fills the heading, both sides and the evidence right afterwards.
void CompareScreen::buildResultPage() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_heading = doctrineLabel(QString(), area, DoctrineViewTextStyle::headline);
    m_heading->setObjectName(QStringLiteral("doctrine.compare.heading"));
    layout->addWidget(m_heading);
    m_warning = doctrineLabel(QStringLiteral("대응 관계를 확인해야 합니다. 신설·삭제로 단정하지 않습니다."), area);
    m_warning->setObjectName(QStringLiteral("doctrine.compare.warning"));
    doctrineSetColor(m_warning, doctrineOrange());
    layout->addWidget(m_warning);

    auto* split = new QSplitter(Qt::Horizontal, area);
    split->setChildrenCollapsible(false);
    for (auto& side : m_sides) {
        // A side without a title tells refreshSide() that it has to build its content, even if the
        // units are the same as before.
        side = SidePage{};
        side.scroll = new QScrollArea;
        side.scroll->setMinimumWidth(150);
        side.scroll->setWidgetResizable(true);
        side.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        split->addWidget(side.scroll);
    }
    layout->addWidget(split, 1);

    auto* disclosure = new QToolButton(area);
    disclosure->setText(QStringLiteral("대응 관계의 확인 근거"));
    disclosure->setCheckable(true);
    // The open state is kept in the screen, not in the button, so it survives a change to another
    // page and back.
    disclosure->setChecked(m_evidenceOpen);
    disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure->setArrowType(m_evidenceOpen ? Qt::DownArrow : Qt::RightArrow);
    disclosure->setAutoRaise(true);
    layout->addWidget(disclosure);
    auto* evidenceScroll = new QScrollArea(area);
    evidenceScroll->setMaximumHeight(130);
    evidenceScroll->setWidgetResizable(true);
    evidenceScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    evidenceScroll->setVisible(m_evidenceOpen);
    layout->addWidget(evidenceScroll);
    connect(disclosure, &QToolButton::toggled, this, [this, disclosure, evidenceScroll](bool open) {
        m_evidenceOpen = open;
        disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        evidenceScroll->setVisible(open);
    });
    showPage(ResultPage::result, area);
    m_evidenceScroll = evidenceScroll;
}

void CompareScreen::refreshSide(SidePage& side, const std::vector<ContentUnit>& units,
                                const std::optional<EditionID>& edition) {
    std::vector<ContentUnitID> ids;
    for (const auto& unit : units) ids.push_back(unit.id);
    // Ids are compared in order, so the same units in another sequence are built anew. Stepping
    // between changes that share a side's units leaves that side's scroll position alone.
    if (!side.title || ids != side.unitIDs) {
        comparisonSide(side, units);
        side.unitIDs = std::move(ids);
    } else {
        // The same units: a new size or text reaches the bodies, which keep their selection
        // unless they must lay out anew.
        for (size_t i = 0; i < units.size(); ++i) {
            // The index fits all three lists because comparisonSide() adds one button and one body
            // per unit, in the order of the units.
            side.bodies[i]->setContent(DoctrineUnitBodyContent{units[i], m_model->textSize(), std::nullopt, std::nullopt, 0});
            side.openButtons[i]->setAccessibleName(QStringLiteral("전문에서 열기: ") + units[i].hierarchyDisplayPath());
        }
    }
    // This general word stays as the title when no edition is chosen or the chosen one is not in
    // the list.
    QString title = QStringLiteral("판본");
    if (edition)
        for (const auto& e : m_model->editions())
            if (e.id == *edition) {
                title = e.displayName;
                break;
            }
    side.title->setText(title);
}

// Builds one side from scratch: title, then for each unit an open button, its body and a dividing
// line. The title text is left empty here and set by refreshSide().
void CompareScreen::comparisonSide(SidePage& side, const std::vector<ContentUnit>& units) {
    // These point into the old page, which is deleted later, and must not be used again.
    side.bodies.clear();
    side.openButtons.clear();
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(14);
    side.title = doctrineLabel(QString(), content, DoctrineViewTextStyle::headline);
    stack->addWidget(side.title);
    if (units.empty()) {
        auto* none = doctrineLabel(QStringLiteral("대응 원문이 없습니다. 위의 검토 상태와 근거를 확인하세요."), content);
        doctrineSetSecondary(none);
        stack->addWidget(none);
    }
    for (const auto& unit : units) {
        auto* open = new QPushButton(QStringLiteral("전문에서 열기"), content);
        open->setAccessibleName(QStringLiteral("전문에서 열기: ") + unit.hierarchyDisplayPath());
        // Copied for the click handler, as the unit belongs to a list that is gone by the time the
        // button is pressed.
        const ContentUnitID id = unit.id;
        connect(open, &QPushButton::clicked, this, [this, id] {
            // Takes its values as parameters for the same reason as in startLoad(): the coroutine
            // outlives the lambda object.
            [](DoctrineSharedModel m, ContentUnitID u) -> qm::Task<void> {
                auto opening = m->open(std::move(u), std::nullopt);
                co_await opening;
            }(m_model, id);
        });
        stack->addWidget(open, 0, Qt::AlignLeft);
        side.openButtons.push_back(open);
        DoctrineBodySlotArguments args;
        args.unit = unit;
        args.source = &m_model->dataSource();
        args.size = m_model->textSize();
        args.contentGeneration = 0;
        // refreshSide() calls setContent() on this pointer without a null check, so the slot has
        // to hand back a DoctrineUnitBody.
        auto* body = qobject_cast<DoctrineUnitBody*>(makeDoctrineUnitBody(std::move(args), content));
        stack->addWidget(body);
        side.bodies.push_back(body);
        auto* divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        stack->addWidget(divider);
    }
    stack->addStretch(1);
    // Other units start at the top. The old page goes later: one of its buttons may be mid-click.
    if (QWidget* old = side.scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // Handed over with its layout already filled, as QScrollArea expects; the scroll area now owns
    // the page.
    side.scroll->setWidget(content);
    // The bars belong to the scroll area and not to the page, so they would otherwise keep the old
    // offset.
    side.scroll->verticalScrollBar()->setValue(0);
    side.scroll->horizontalScrollBar()->setValue(0);
}

void CompareScreen::refreshEvidence(const std::vector<CrosswalkEvidence>& evidence) {
    // The optional tells "nothing shown yet" from "shown and empty": a fresh page with no evidence
    // still gets its line saying so, and a second empty list changes nothing.
    if (m_shownEvidence && *m_shownEvidence == evidence) return;
    m_shownEvidence = evidence;
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setSpacing(8);
    if (evidence.empty()) list->addWidget(doctrineLabel(QStringLiteral("확인 근거가 아직 없습니다."), content));
    for (const auto& e : evidence) {
        list->addWidget(doctrineLabel(e.note, content));
        list->addWidget(makeDoctrineSourceLink(e.sourcePosition, content));
    }
    list->addStretch(1);
    // Taken out first for the same reason as in comparisonSide(): a source link in the old list
    // may be handling a click.
    if (QWidget* old = m_evidenceScroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_evidenceScroll->setWidget(content);
}

}  // namespace doctrine
