// The model's unit openings, scroll requests, reading positions and recent items.
#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "doctrine-ui/DoctrineReaderPositionTimer.h"
#include "platform/Clock.h"

#include <QPointer>
#include <algorithm>

namespace doctrine {

namespace {

const QString kDoctrineOpenFailed = QStringLiteral("원문을 열지 못했습니다. 다시 선택하세요.");
const QString kDoctrineUnitMissing = QStringLiteral("이 위치의 원문을 찾지 못했습니다.");

// The result points into `unit` and lasts no longer than its block list; null means no block has
// that id.
const ContentBlock* doctrineNavigationBlock(const ContentUnit& unit, const ContentBlockID& id) {
    auto it = std::find_if(unit.blocks.begin(), unit.blocks.end(), [&](const ContentBlock& b) { return b.id == id; });
    return it == unit.blocks.end() ? nullptr : &*it;
}

// The end of the text counts as a valid offset: a text of 5 UTF-16 units accepts 0 to 5 and
// refuses 6. A block without raw text fits no offset.
bool doctrineOffsetFitsBlock(const ContentBlock& block, int64_t offset) {
    return block.rawText && offset >= 0 && offset <= int64_t(block.rawText->size());
}

// Code-point order of two edition ids; the stored map keeps no order of its own.
bool doctrineEditionIdBefore(const EditionID& a, const EditionID& b) {
    // Comparing the UTF-16 units directly would order some characters differently: U+1F600 begins
    // with the surrogate 0xD83D and would come before U+FF01, though its code point is higher.
    const auto ua = a.rawValue().toUcs4();
    const auto ub = b.rawValue().toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

// The stored position naming the unit; when several editions' entries name it, the entry
// filed under the edition id first in code-point order.
std::optional<DoctrineLastReadPosition> doctrineRestoredPositionFor(const DoctrineUserLibraryState& library,
                                                                    const ContentUnitID& unit) {
    // Both pointers refer to entries of the caller's library, which does not change during the
    // loop; the position is copied only on return.
    const DoctrineLastReadPosition* chosen = nullptr;
    const EditionID* chosenEdition = nullptr;
    for (const auto& [edition, position] : library.lastReadByEdition) {
        if (!(position.unitID == unit)) continue;
        if (!chosenEdition || doctrineEditionIdBefore(edition, *chosenEdition)) {
            chosen = &position;
            chosenEdition = &edition;
        }
    }
    if (!chosen) return std::nullopt;
    return *chosen;
}

// The timer's task holds the model weakly; it writes only if no newer report came.
qm::Task<void> runDoctrineReaderPositionTimer(QPointer<DoctrineDisciplineModel> model,
                                              std::shared_ptr<qm::Sleeper> sleeper, qm::CancellationToken token,
                                              std::shared_ptr<DoctrineOneShot> finished, int64_t generation,
                                              std::function<void()> write) {
    // After the sleep the model may be gone, the token cancelled or a newer report counted, and
    // each of these blocks the write. `finished` settles last, so a waiter resumes after the
    // write. If cancel() has already settled it with false, this settle does nothing.
    co_await sleeper->sleep(DoctrineDisciplineModel::readerPositionDelay);
    if (!token.isCancelled() && model && model->readerPositionGeneration() == generation) write();
    finished->settle(true);
}

}  // namespace

// Tells whether a character offset into the block's raw text may be used for scrolling and
// position reports. Kinds other than heading and attachment qualify as soon as they have raw text.
bool DoctrineDisciplineModel::isExactReaderTextBlock(const ContentBlock& block) {
    return block.rawText.has_value() && block.kind != ContentBlockKind::heading &&
           block.kind != ContentBlockKind::attachment;
}

// Checks a stored position against the unit as loaded now. Other ids, or a block that has gone,
// void the whole position; a position without a block stays valid for the unit. An offset that no
// longer fits costs only the offset: with 10 units of text, a stored 12 keeps the block and loses
// the 12.
std::optional<DoctrineLastReadPosition> DoctrineDisciplineModel::normalized(
    const std::optional<DoctrineLastReadPosition>& position, const ContentUnit& unit) {
    if (!position || !(position->editionID == unit.editionID) || !(position->regulationID == unit.regulationID) ||
        !(position->unitID == unit.id))
        return std::nullopt;
    DoctrineLastReadPosition result{unit.editionID, unit.regulationID, unit.id, std::nullopt, std::nullopt};
    if (!position->blockID) return result;
    const ContentBlock* block = doctrineNavigationBlock(unit, *position->blockID);
    if (!block) return std::nullopt;
    result.blockID = block->id;
    if (position->originalTextOffset && block->kind != ContentBlockKind::heading &&
        block->kind != ContentBlockKind::attachment && doctrineOffsetFitsBlock(*block, *position->originalTextOffset))
        result.originalTextOffset = position->originalTextOffset;
    return result;
}

qm::Task<void> DoctrineDisciplineModel::open(ContentUnitID unit, std::optional<SearchResult> match) {
    // Must come before the library lookup and before another unit is shown. The pending position
    // is written only while its unit is still the current one, and reopening the same unit should
    // restore the newest place.
    persistPendingReaderPosition();
    std::optional<DoctrineLastReadPosition> restored;
    // A search match decides where to scroll, so no stored position is looked up beside it.
    if (!match) restored = doctrineRestoredPositionFor(library(), unit);
    auto opening = openAt(std::move(unit), std::move(match), std::move(restored));
    co_await std::move(opening);
}

// Loads the unit, switches edition if the unit belongs to another one, then shows it. The
// arguments are taken by value because the coroutine still needs them after it has been suspended.
qm::Task<void> DoctrineDisciplineModel::openAt(ContentUnitID unitID, std::optional<SearchResult> match,
                                               std::optional<DoctrineLastReadPosition> restoredPosition) {
    // Coroutine bodies here keep to plain values: no loops or references across a suspension.
    QPointer<DoctrineDisciplineModel> alive(this);
    // Raising the counter makes this the newest opening. An earlier one still waiting for its data
    // finds a different number on resuming and gives up.
    const int64_t navigation = ++m_navigationGeneration;
    const int64_t edition = m_editionGeneration;
    dismissCitation();
    setSelectedCitationBlockID(std::nullopt);

    std::optional<ContentUnit> loaded;
    bool failed = false;
    try {
        auto fetching = m_dataSource->unit(unitID);
        loaded = co_await std::move(fetching);
    } catch (...) {
        // Only notes the failure. Members may be touched again only after the `alive` check below,
        // since the model can be destroyed during the fetch.
        failed = true;
    }
    if (!alive) co_return;
    if (failed) {
        // A superseded opening fails silently, so its message cannot appear over the unit chosen
        // later.
        if (m_navigationGeneration == navigation) setMessage(kDoctrineOpenFailed);
        co_return;
    }
    if (!m_active || m_navigationGeneration != navigation || m_editionGeneration != edition) co_return;
    if (!loaded) {
        setMessage(kDoctrineUnitMissing);
        co_return;
    }
    const EditionID unitEdition = loaded->editionID;
    if (selectedEditionID() == OptionalEditionID(unitEdition)) {
        showOpenedUnit(*loaded, match, restoredPosition);
        co_return;
    }
    // The reopening below goes ahead only if selectEdition raises each counter exactly once. With
    // edition 3 and navigation 7 here, only 4 and 8 pass; another opening during the wait makes
    // navigation 9 and stops this one.
    const int64_t expectedEdition = m_editionGeneration + 1;
    const int64_t expectedNavigation = m_navigationGeneration + 1;
    auto selecting = selectEdition(unitEdition, false);
    co_await std::move(selecting);
    if (!alive) co_return;
    // Reopen only if nothing else was selected or opened meanwhile.
    if (selectedEditionID() == OptionalEditionID(unitEdition) && m_active && m_editionGeneration == expectedEdition &&
        m_navigationGeneration == expectedNavigation) {
        // The second pass fetches the unit again under the new edition. As the selected edition
        // now matches, it normally ends in showOpenedUnit instead of switching once more.
        auto reopening = openAt(unitID, match, restoredPosition);
        co_await std::move(reopening);
    }
}

// Puts the loaded unit on screen, chooses one scroll target and records the visit. A usable
// restored position comes first, then the search match, then no target at all. The stored position
// is checked before anything changes, and the library is written once at the end.
void DoctrineDisciplineModel::showOpenedUnit(const ContentUnit& unit, const std::optional<SearchResult>& match,
                                             const std::optional<DoctrineLastReadPosition>& restoredPosition) {
    const auto position = normalized(restoredPosition, unit);
    dismissCitation();
    // Raised before the unit is replaced, so position reports from blocks built for the earlier
    // content no longer match and are dropped, even if the same unit is opened again.
    setReaderContentGeneration(readerContentGeneration() + 1);
    setCurrentUnit(unit);
    setHighlight(match);

    if (position) {
        std::optional<QString> target;
        std::optional<ContentBlockID> exact;
        if (position->blockID) {
            target = position->blockID->rawValue();
            const ContentBlock* block = doctrineNavigationBlock(unit, *position->blockID);
            // For a heading or attachment `exact` stays empty, so the request is not exact and the
            // reader centres the target instead.
            if (block && isExactReaderTextBlock(*block)) exact = block->id;
        }
        requestScroll(target, exact, position->originalTextOffset);
    } else if (!match) {
        // With neither a position nor a match, a leftover request is cleared along with the
        // running-scroll mark, which would otherwise keep recordVisibleTextPosition from accepting
        // reports.
        ++m_readerRequestGeneration;
        setRequestedScrollTarget(std::nullopt);
        setReaderScrollRequest(std::nullopt);
        m_programmaticScrollGeneration.reset();
    } else {
        const SearchMatchLocation& where = match->matchLocation;
        switch (where.kind) {
        case SearchMatchKind::bodyText: {
            std::optional<QString> target;
            std::optional<ContentBlockID> exact;
            if (where.blockID) {
                target = where.blockID->rawValue();
                const ContentBlock* block = doctrineNavigationBlock(unit, *where.blockID);
                if (block && isExactReaderTextBlock(*block)) exact = block->id;
            }
            // Only the start of the match is used. Without a range the offset stays empty and the
            // request falls back to centring the block.
            std::optional<int64_t> offset;
            if (where.originalTextRange) offset = where.originalTextRange->location;
            requestScroll(target, exact, offset);
            break;
        }
        case SearchMatchKind::hierarchyTitle:
            // A component id "c2" becomes the target "heading:c2"; without an id the call clears
            // the current request.
            requestScroll(where.hierarchyComponentID
                              ? std::optional<QString>(QStringLiteral("heading:") + *where.hierarchyComponentID)
                              : std::nullopt,
                          std::nullopt, std::nullopt);
            break;
        case SearchMatchKind::regulationTitle:
            requestScroll(QStringLiteral("regulation"), std::nullopt, std::nullopt);
            break;
        case SearchMatchKind::tableCellText:
            // A cell match has no offset into raw text that could be applied, so just the block
            // holding the table is brought into view.
            requestScroll(where.blockID ? std::optional<QString>(where.blockID->rawValue()) : std::nullopt,
                          std::nullopt, std::nullopt);
            break;
        }
    }

    setTab(DoctrineReaderTab::reader);
    recordLibraryTitle(unit);

    // Copied after recordLibraryTitle, so any library change made there is part of the copy and
    // not overwritten by changeLibrary below.
    DoctrineUserLibraryState next = library();
    std::vector<DoctrineRecentItem> recent{
        DoctrineRecentItem{unit.id, unit.editionID, unit.regulationID, m_clock->now()}};
    // Puts the opened unit first and leaves out its older entry: opening B with A, B, C stored
    // gives B, A, C. The size is checked before each addition, so the oldest entries fall off at
    // recentLimit.
    for (const auto& item : library().recent) {
        if (recent.size() >= recentLimit) break;
        if (!(item.id == unit.id)) recent.push_back(item);
    }
    next.recent = std::move(recent);

    // Starts as a position naming the unit alone. A match adds its block, but an offset only for
    // body text, as a range of another kind does not count within the block's raw text.
    DoctrineLastReadPosition last{unit.editionID, unit.regulationID, unit.id, std::nullopt, std::nullopt};
    if (position) {
        last = *position;
    } else if (match) {
        last.blockID = match->matchLocation.blockID;
        if (match->matchLocation.kind == SearchMatchKind::bodyText && match->matchLocation.originalTextRange)
            last.originalTextOffset = match->matchLocation.originalTextRange->location;
    }
    // One position is kept for each edition, so this replaces whichever unit was last read in the
    // same edition.
    next.lastReadByEdition.insert_or_assign(unit.editionID, last);
    changeLibrary(std::move(next));
}

// Each call takes a new generation, so asking twice for the same target gives two unequal requests
// and late reports about the first can be told apart. Without a target the current request is
// withdrawn.
void DoctrineDisciplineModel::requestScroll(std::optional<QString> target, std::optional<ContentBlockID> rawTextBlock,
                                            std::optional<int64_t> offset) {
    const int64_t generation = ++m_readerRequestGeneration;
    setRequestedScrollTarget(target);
    if (target) {
        setReaderScrollRequest(DoctrineReaderScrollRequest{generation, *target, rawTextBlock, offset});
    } else {
        setReaderScrollRequest(std::nullopt);
        m_programmaticScrollGeneration.reset();
    }
}

// A finished centring request is removed, while an exact one stays in place after completion.
// Reports with an outdated generation change nothing.
void DoctrineDisciplineModel::completeProgrammaticScroll(int64_t generation) {
    if (m_programmaticScrollGeneration == generation) m_programmaticScrollGeneration.reset();
    const auto& request = readerScrollRequest();
    if (request && request->generation == generation && !request->isExact()) setReaderScrollRequest(std::nullopt);
}

// Marks the scroll as running only if it belongs to the current request. While the mark is set,
// recordVisibleTextPosition ignores reports, so passing text is not saved as the place being read.
void DoctrineDisciplineModel::beginProgrammaticScroll(int64_t generation) {
    const auto& request = readerScrollRequest();
    if (request && request->generation == generation) m_programmaticScrollGeneration = generation;
}

// A request whose scroll is marked as running is left alone. Otherwise the request is dropped if
// it is still the current one, so it cannot pull the reader back later.
void DoctrineDisciplineModel::programmaticScrollInterrupted(int64_t generation) {
    if (m_programmaticScrollGeneration == generation) return;
    const auto& request = readerScrollRequest();
    if (request && request->generation == generation) setReaderScrollRequest(std::nullopt);
}

// Lifts only the running mark, so position reports are accepted again; the request itself remains.
void DoctrineDisciplineModel::programmaticScrollFailed(int64_t generation) {
    if (m_programmaticScrollGeneration == generation) m_programmaticScrollGeneration.reset();
}

// Takes a report only if it comes from the content now shown and points to a real place in it.
// Each accepted report replaces the pending one and restarts the delay, so during steady scrolling
// the write waits until reports pause.
void DoctrineDisciplineModel::recordVisibleTextPosition(const DoctrineVisibleTextPosition& position) {
    if (!m_active || m_programmaticScrollGeneration) return;
    if (position.contentGeneration != readerContentGeneration()) return;
    if (selectedEditionID() != OptionalEditionID(position.editionID)) return;
    if (!currentUnit() || !(currentUnit()->id == position.unitID)) return;
    const ContentBlock* block = doctrineNavigationBlock(*currentUnit(), position.blockID);
    if (!block || !isExactReaderTextBlock(*block) || !doctrineOffsetFitsBlock(*block, position.originalUTF16Offset))
        return;

    const int64_t generation = ++m_readerPositionGeneration;
    m_pendingReaderPosition = position;
    // The earlier timer is stopped twice over: its token is cancelled, and its generation is now
    // out of date.
    cancelReaderPositionTimer();
    auto timer = std::make_shared<ReaderPositionTimer>();
    m_readerPositionTask = timer;
    QPointer<DoctrineDisciplineModel> weak(this);
    // The weak pointer lets the model be destroyed during the delay without the callback reaching
    // a dead object.
    auto write = [weak] {
        if (weak) weak->persistPendingReaderPosition();
    };
    runDoctrineReaderPositionTimer(weak, m_sleeper, timer->token, timer->finished, generation, std::move(write));
}

// Leaves m_pendingReaderPosition untouched, so the position can still be written at once by
// persistPendingReaderPosition.
void DoctrineDisciplineModel::cancelReaderPositionTimer() {
    if (m_readerPositionTask) m_readerPositionTask->cancel();
    m_readerPositionTask.reset();
}

// Writes the pending position now, either from the timer or ahead of an opening. The exchange
// empties it first, so a second call has nothing to write, and a position that fails the checks
// below is discarded for good.
void DoctrineDisciplineModel::persistPendingReaderPosition() {
    auto pending = std::exchange(m_pendingReaderPosition, std::nullopt);
    if (!pending) return;
    // These checks repeat those made when the report came in, because edition, unit or content may
    // have changed during the delay.
    if (pending->contentGeneration != readerContentGeneration()) return;
    if (selectedEditionID() != OptionalEditionID(pending->editionID)) return;
    if (!currentUnit() || !(currentUnit()->id == pending->unitID)) return;
    const ContentUnit& unit = *currentUnit();
    const ContentBlock* block = doctrineNavigationBlock(unit, pending->blockID);
    if (!block || !isExactReaderTextBlock(*block) || !doctrineOffsetFitsBlock(*block, pending->originalUTF16Offset))
        return;
    DoctrineLastReadPosition last{unit.editionID, unit.regulationID, unit.id, pending->blockID,
                                  pending->originalUTF16Offset};
    auto stored = library().lastReadByEdition.find(unit.editionID);
    // An unchanged position ends here, which spares a library change that would store the same
    // value.
    if (stored != library().lastReadByEdition.end() && stored->second == last) return;
    DoctrineUserLibraryState next = library();
    next.lastReadByEdition.insert_or_assign(unit.editionID, last);
    changeLibrary(std::move(next));
}

}  // namespace doctrine
