/*
 * Gives each reader test a model wired to doubles that the test can steer. The constructor fills
 * the source but loads nothing, so a test can still change units, gates or stored bookmarks before
 * it calls loadModel. Test and model share the doubles through shared pointers, so a gate or flag
 * set by the test acts on the model's next call. The free functions build the units and positions
 * that the tests compare with. The order of the members matters, because it decides what is
 * destroyed first.
 */
#pragma once
// A reader model over a small hand-written corpus of two editions, with held doubles, a
// settable clock and stepped virtual time.
#include "DoctrineReaderDoubles.h"
#include "HeldCitationHost.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "platform/testing/FakeClock.h"

#include <gtest/gtest.h>

namespace doctrine::test {

inline const QString kReaderParagraphText = QStringLiteral("가나다라마");  // 5 UTF-16 units

// Mixes text that is cited (heading, two paragraphs) with a table and an attachment that are not.
// Tests rely on the ids, the order and the index of these blocks, so a new block belongs at the
// end and changes the expected citation lists.
inline ContentUnit readerUnitA1() {
    return unit(QStringLiteral("a1"), QStringLiteral("e2025"), QStringLiteral("reg"),
                {textBlock(QStringLiteral("a1.h"), QStringLiteral("제1장 총칙"), ContentBlockKind::heading),
                 textBlock(QStringLiteral("a1.p1"), kReaderParagraphText),
                 tableBlock(QStringLiteral("a1.t"), {{cell(QStringLiteral("칸"))}}),
                 textBlock(QStringLiteral("a1.p2"), QStringLiteral("둘째 문단")),
                 textBlock(QStringLiteral("a1.att"), QStringLiteral("첨부"), ContentBlockKind::attachment)},
                {HierarchyComponent{QStringLiteral("c1"), HierarchyKind::chapter, QStringLiteral("제1장")},
                 HierarchyComponent{QStringLiteral("s1"), HierarchyKind::section, QStringLiteral("총칙")}});
}

// Derives everything from the id: "b1" gets the block "b1.p1", the component "b1.c" and the
// chapter title "b1 장".
inline ContentUnit readerSimpleUnit(const QString& id, const QString& edition) {
    return unit(id, edition, QStringLiteral("reg"), {textBlock(id + QStringLiteral(".p1"), QStringLiteral("본문"))},
                {HierarchyComponent{id + QStringLiteral(".c"), HierarchyKind::chapter, id + QStringLiteral(" 장")}});
}

// The regulation is fixed to "reg", the one all the fixture's units use. Block and offset are
// independent, and one left out stays empty instead of becoming "" or 0.
inline DoctrineLastReadPosition lastRead(const QString& edition, const QString& unitID,
                                         std::optional<QString> block = std::nullopt,
                                         std::optional<int64_t> offset = std::nullopt) {
    return DoctrineLastReadPosition{EditionID(edition), RegulationID(QStringLiteral("reg")), ContentUnitID(unitID),
                                    block ? std::optional<ContentBlockID>(ContentBlockID(*block)) : std::nullopt,
                                    offset};
}

class ReaderModelFixture : public ::testing::Test {
protected:
    ReaderModelFixture() {
        // Listed oldest first, so a newest-first order seen in a test must come from the model.
        source->editionList = {edition(QStringLiteral("e2023"), 2023), edition(QStringLiteral("e2025"), 2025)};
        source->addUnit(readerUnitA1());
        source->addUnit(readerSimpleUnit(QStringLiteral("a2"), QStringLiteral("e2025")));
        source->addUnit(readerSimpleUnit(QStringLiteral("b1"), QStringLiteral("e2023")));
        source->addUnit(readerSimpleUnit(QStringLiteral("b2"), QStringLiteral("e2023")));
        // a1 comes first in the contents of the default edition, which is why a plain load opens
        // it.
        source->tocs[QStringLiteral("e2025")] = {toc(QStringLiteral("t-a1"), QStringLiteral("a1")),
                                                 toc(QStringLiteral("t-a2"), QStringLiteral("a2"))};
        source->tocs[QStringLiteral("e2023")] = {toc(QStringLiteral("t-b1"), QStringLiteral("b1")),
                                                 toc(QStringLiteral("t-b2"), QStringLiteral("b2"))};
        clock->current = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
    }

    // Returns once the load has finished. A test that has to act in the middle of a load calls
    // model.load() itself and keeps the task.
    void loadModel() { qm::waitFor(model.load()); }
    void openUnit(const QString& id, std::optional<SearchResult> match = std::nullopt) {
        qm::waitFor(model.open(ContentUnitID(id), std::move(match)));
    }
    QString currentUnitID() const { return model.currentUnit() ? model.currentUnit()->id.rawValue() : QString(); }
    // Reads the model's library, not the store, so it also shows a position that has not been
    // saved yet. An edition without an entry gives nullopt.
    std::optional<DoctrineLastReadPosition> storedLastRead(const QString& edition) const {
        auto it = model.library().lastReadByEdition.find(EditionID(edition));
        if (it == model.library().lastReadByEdition.end()) return std::nullopt;
        return it->second;
    }
    QStringList recentIDs() const {
        QStringList ids;
        for (const auto& item : model.library().recent) ids << item.id.rawValue();
        return ids;
    }
    // Takes the content generation at the moment of the call, so a position built before the
    // content changes keeps the older number. Edition and unit are fixed to e2025 and a1.
    DoctrineVisibleTextPosition visible(const QString& block, int64_t offset) const {
        return DoctrineVisibleTextPosition{EditionID(QStringLiteral("e2025")), ContentUnitID(QStringLiteral("a1")),
                                           ContentBlockID(block), offset, model.readerContentGeneration()};
    }

    std::shared_ptr<HeldDoctrineSource> source = std::make_shared<HeldDoctrineSource>();
    std::shared_ptr<RecordingLibraryStore> store = std::make_shared<RecordingLibraryStore>();
    std::shared_ptr<qm::FakeClock> clock = std::make_shared<qm::FakeClock>();
    std::shared_ptr<SteppedSleeper> sleeper = std::make_shared<SteppedSleeper>();
    std::shared_ptr<HeldCitationHost> host = std::make_shared<HeldCitationHost>();
    // Declared before the model, so it runs after the model is gone: sleeps the test left
    // pending end then, and their timers find no model to write to.
    struct WakeSleepersLast {
        // Its own reference, so the sleeper is there when the destructor wakes the sleeps.
        std::shared_ptr<SteppedSleeper> sleeper;
        ~WakeSleepersLast() { sleeper->wakeAll(); }
    } wakeSleepersLast{sleeper};
    // Has to stay the last member: its initializer uses the doubles above, and members are
    // destroyed in reverse order, so the model goes before any of them.
    DoctrineDisciplineModel model{source, store, host, clock, sleeper};
};

}  // namespace doctrine::test

namespace doctrine {
// GoogleTest finds PrintTo through the namespace of the argument's type, so it must stand in
// doctrine and not in doctrine::test. A missing block or offset prints as "-", as in {e2025, reg,
// a1, -, -}.
inline void PrintTo(const DoctrineLastReadPosition& p, std::ostream* os) {
    *os << "{" << p.editionID.rawValue().toStdString() << ", " << p.regulationID.rawValue().toStdString() << ", "
        << p.unitID.rawValue().toStdString() << ", " << (p.blockID ? p.blockID->rawValue().toStdString() : "-") << ", "
        << (p.originalTextOffset ? std::to_string(*p.originalTextOffset) : "-") << "}";
}
}  // namespace doctrine
