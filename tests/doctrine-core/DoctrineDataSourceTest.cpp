// The data sources: the in-memory source over a corpus, and the validated-pack source over
// a store, with stores that fail or finish on command.
#include "DoctrineBuilders.h"
#include "PackFixture.h"
#include "doctrine-core/InMemoryDoctrineDataSource.h"
#include "doctrine-core/ValidatedPackDoctrineDataSource.h"

#include <QSemaphore>
#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace doctrine;
using namespace doctrine::test;
using State = DoctrineDataLoadState::Kind;
using SourceError = DoctrineDataSourceError::Kind;

namespace {


// Waits for the task and drops its result. No value means the task completed, and an error other
// than DoctrineDataSourceError passes through and fails the test that called this.
template <class T> std::optional<DoctrineDataSourceError> sourceFailure(qm::Task<T> task) {
    try {
        qm::waitFor(std::move(task));
    } catch (const DoctrineDataSourceError& e) {
        return e;
    }
    return std::nullopt;
}

// Every data operation of a source, for checking that each one refuses.
std::vector<std::function<qm::Task<void>(DoctrineDataSource&)>> dataOperations() {
    // The operations return tasks of different result types, and drop turns each into a Task<void>
    // so that they fit one vector. The task is taken by value, so it is moved into the coroutine's
    // own frame and stays alive while that coroutine is suspended.
    auto drop = [](auto task) -> qm::Task<void> { co_await std::move(task); };
    // The entries capture drop by copy, so they stay usable after this function returns. assetData
    // is not in the list because the two sources answer it differently before a load: the
    // in-memory source gives no value, the pack source fails with notLoaded.
    return {
        [drop](DoctrineDataSource& s) { return drop(s.editions()); },
        [drop](DoctrineDataSource& s) { return drop(s.regulations(EditionID(q("A")))); },
        [drop](DoctrineDataSource& s) { return drop(s.tableOfContents(EditionID(q("A")))); },
        [drop](DoctrineDataSource& s) { return drop(s.unit(ContentUnitID(q("a1")))); },
        [drop](DoctrineDataSource& s) { return drop(s.search(q("본문"), EditionID(q("A")), 10)); },
        [drop](DoctrineDataSource& s) { return drop(s.comparisons(EditionID(q("A")), EditionID(q("B")))); },
    };
}

// Each edition has one unit covered by crosswalk C (a1 and b1) and one that is not (a2 and b2).
// The text of b1 has two spaces where a1 has one, and RA2 stands after RB although it belongs to
// edition A. The search, comparison and ordering checks below rest on these details.
DoctrineCorpus twoEditions() {
    return DoctrineCorpus(
        {edition(q("A")), edition(q("B"))}, {regulation(q("RA"), q("A")), regulation(q("RB"), q("B")), regulation(q("RA2"), q("A"))},
        {unit(q("a1"), q("A"), q("RA"), {textBlock(q("x1"), q("첫 본문"))}), unit(q("b1"), q("B"), q("RB"), {textBlock(q("y1"), q("첫  본문"))}),
         unit(q("a2"), q("A"), q("RA")), unit(q("b2"), q("B"), q("RB"))},
        {toc(q("t1"), q("a1")), toc(q("t2"), q("b1"))},
        {crosswalk(q("C"), q("A"), q("B"), {q("a1")}, {q("b1")}, {ComparisonChange::modified}, CrosswalkReviewStatus::reviewed, {evidence()})});
}

// Handed to the in-memory source at construction and expected back unchanged in its ready state.
const DoctrineDataPackSummary kSummary{q("9.9"), 1, {EditionID(q("A")), EditionID(q("B"))}};

// Keeps the order of the results, so comparing with a list checks the order as well as the
// members.
QStringList comparisonIDs(const std::vector<DoctrineComparisonResult>& results) {
    QStringList out;
    for (const auto& r : results) out << r.id.rawValue();
    return out;
}

// A store whose load can be made to wait, fail, or change the pack's files after validating.
class ScriptedStore : public DataPackStore {
public:
    using DataPackStore::DataPackStore;
    // Runs before the real load with the number of the call, counted from 1. Blocking here holds
    // that load back, and throwing here becomes the load's failure without the real store being
    // read.
    std::function<void(int call)> beforeLoad;
    // Runs when the base store has validated the pack but the caller does not have it yet, so a
    // file changed here differs from what was validated.
    std::function<void(const ValidatedDataPack&)> afterValidation;
    // Atomic because loads can overlap: one may be waiting in beforeLoad while another begins and
    // the test goes on.
    std::atomic<int> calls{0};
    ValidatedDataPack loadActiveValidatedPack() override {
        // The number is kept in a local because calls may move on during a blocked load. The hook
        // must see the number of its own call.
        const int call = ++calls;
        if (beforeLoad) beforeLoad(call);
        ValidatedDataPack pack = DataPackStore::loadActiveValidatedPack();
        if (afterValidation) afterValidation(pack);
        return pack;
    }
};

// tmp has to stay declared before store: the store's path is built from it, and members are
// destroyed in reverse order, so this reference to the store goes before the folder is removed.
struct PackRoot {
    QTemporaryDir tmp;
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>(tmp.path() + "/root", DataPackValidator());
};

}  // namespace

TEST(InMemoryDoctrineDataSource, NothingIsServedBeforeALoad) {
    InMemoryDoctrineDataSource source(twoEditions(), kSummary);
    EXPECT_EQ(qm::waitFor(source.loadState()), DoctrineDataLoadState::notLoaded());
    for (const auto& op : dataOperations()) EXPECT_EQ(sourceFailure(op(source)), std::optional(DoctrineDataSourceError::notLoaded()));
    // Asking for an asset before a load is not an error here, unlike the data operations above; it
    // simply has no value.
    EXPECT_FALSE(qm::waitFor(source.assetData(ImageContent{q("assets/figure-1.png"), q("alt"), std::nullopt})));
}

TEST(InMemoryDoctrineDataSource, ServesTheCorpusAfterALoad) {
    InMemoryDoctrineDataSource source(twoEditions(), kSummary);
    qm::waitFor(source.load());
    EXPECT_EQ(qm::waitFor(source.loadState()), DoctrineDataLoadState::ready(kSummary));
    EXPECT_EQ(qm::waitFor(source.editions()).size(), 2u);
    const auto regulations = qm::waitFor(source.regulations(EditionID(q("A"))));
    ASSERT_EQ(regulations.size(), 2u);
    // The corpus lists RA, RB, RA2. Filtering by edition A keeps that order, so RA2 is at index 1.
    EXPECT_EQ(regulations[1].id, RegulationID(q("RA2")));
    // An unknown edition gives an empty list, not an error.
    EXPECT_TRUE(qm::waitFor(source.regulations(EditionID(q("Z")))).empty());
    EXPECT_EQ(qm::waitFor(source.tableOfContents(EditionID(q("B"))))[0].id, q("t2"));
    // A unit is found by its ID alone, with no edition given, and an ID that is not in the corpus
    // gives no value.
    EXPECT_EQ(qm::waitFor(source.unit(ContentUnitID(q("b2"))))->editionID, EditionID(q("B")));
    EXPECT_FALSE(qm::waitFor(source.unit(ContentUnitID(q("nope")))));
    const auto hits = qm::waitFor(source.search(q("첫 본문"), EditionID(q("B")), 10));
    ASSERT_EQ(hits.size(), 1u);
    // The query has one space and b1 has two, yet they match. The ID joins unit, match kind,
    // block, start and length. The length counts the original text, 1 + 2 + 2 = 5 characters, not
    // the 4 of the query.
    EXPECT_EQ(hits[0].id, q("b1:bodyText:y1:0:5"));
}

TEST(InMemoryDoctrineDataSource, AnInvalidCorpusLeavesTheSourceUnavailable) {
    // Two units share the ID u. The constructor takes such a corpus without complaint; the check
    // happens in load().
    DoctrineCorpus corpus({edition(q("A"))}, {regulation(q("R"), q("A"))},
                          {unit(q("u"), q("A"), q("R")), unit(q("u"), q("A"), q("R"))}, {}, {});
    InMemoryDoctrineDataSource source(corpus, kSummary);
    // A refused corpus does not make the load task fail. The task completes and the reason is left
    // in the load state.
    qm::waitFor(source.load());
    EXPECT_EQ(qm::waitFor(source.loadState()),
              DoctrineDataLoadState::unavailable(DoctrineDataSourceError::invalidCorpus(
                  {CorpusValidationIssue(CorpusValidationIssue::Code::duplicateUnitID, q("u"), q("Duplicate unit ID."))})));
    // After a failed load the operations still report notLoaded, so the actual cause can be read
    // only from loadState().
    EXPECT_EQ(sourceFailure(source.editions()), std::optional(DoctrineDataSourceError::notLoaded()));
}

TEST(InMemoryDoctrineDataSource, ComparisonsListCrosswalksThenUnmatchedSourceThenTarget) {
    InMemoryDoctrineDataSource source(twoEditions(), kSummary);
    qm::waitFor(source.load());
    // Crosswalk C uses up a1 and b1, which leaves a2 on the source side and b2 on the target side.
    // The generated IDs name the two editions in the order asked, then the side, then the unit.
    const auto ab = qm::waitFor(source.comparisons(EditionID(q("A")), EditionID(q("B"))));
    EXPECT_EQ(comparisonIDs(ab), QStringList({q("C"), q("unmatched:A:B:source:a2"), q("unmatched:A:B:target:b2")}));
    // The crosswalk itself declares modified, but the result does not repeat it.
    EXPECT_TRUE(ab[0].changes.isEmpty());  // the two texts differ only in spacing
    // An unmatched unit is reported as needing review, in its changes as well as its status. It
    // fills only its own side and the other side stays empty.
    EXPECT_EQ(ab[1].changes, ComparisonChangeSet{ComparisonChange::reviewRequired});
    EXPECT_EQ(ab[1].reviewStatus, CrosswalkReviewStatus::reviewRequired);
    ASSERT_EQ(ab[1].sourceUnits.size(), 1u);
    EXPECT_EQ(ab[1].sourceUnits[0].id, ContentUnitID(q("a2")));
    EXPECT_TRUE(ab[1].targetUnits.empty());
    EXPECT_EQ(ab[2].changes, ComparisonChangeSet{ComparisonChange::reviewRequired});
    EXPECT_EQ(ab[2].targetUnits[0].id, ContentUnitID(q("b2")));
    // The other direction has no crosswalk: every unit of both editions is unmatched.
    EXPECT_EQ(comparisonIDs(qm::waitFor(source.comparisons(EditionID(q("B")), EditionID(q("A"))))),
              QStringList({q("unmatched:B:A:source:b1"), q("unmatched:B:A:source:b2"), q("unmatched:B:A:target:a1"),
                           q("unmatched:B:A:target:a2")}));
    // One edition with itself: each unit appears once on each side.
    EXPECT_EQ(comparisonIDs(qm::waitFor(source.comparisons(EditionID(q("A")), EditionID(q("A"))))),
              QStringList({q("unmatched:A:A:source:a1"), q("unmatched:A:A:source:a2"), q("unmatched:A:A:target:a1"),
                           q("unmatched:A:A:target:a2")}));
}

TEST(ValidatedPackDoctrineDataSource, ServesTheActivePackAndItsAssets) {
    PackRoot root;
    root.store->installValidatedPack(generatedPack("1.0.0"));
    ValidatedPackDoctrineDataSource source(root.store);
    // Building the source must not read the store; the first call comes from load().
    EXPECT_EQ(root.store->calls.load(), 0);  // nothing touched before a load
    qm::waitFor(source.load());
    EXPECT_EQ(qm::waitFor(source.loadState()),
              DoctrineDataLoadState::ready(DoctrineDataPackSummary{q("1.0.0"), 1, {EditionID(q("2008")), EditionID(q("2012"))}}));
    EXPECT_EQ(qm::waitFor(source.unit(ContentUnitID(q("2012-u3"))))->regulationID, RegulationID(q("2012-r1")));
    const ImageContent image{kAssetPath, q("조직도"), std::nullopt};
    // The expected bytes come from the generated pack, not from the installed copy, so damage done
    // while installing would show up as well.
    QFile asset(generatedPack("1.0.0") + "/" + kAssetPath);
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    EXPECT_EQ(qm::waitFor(source.assetData(image)), std::optional(asset.readAll()));
    // The corpus file is declared in the pack, but being declared is not enough for it to be
    // served as an image. Like an undeclared path, it gives no value and no error.
    EXPECT_FALSE(qm::waitFor(source.assetData(ImageContent{kCorpusPath, q(""), std::nullopt})));  // declared, another role
    EXPECT_FALSE(qm::waitFor(source.assetData(ImageContent{q("assets/none.png"), q(""), std::nullopt})));
    // A changed asset is refused with the validator's own error, every time it is read.
    const QString installed = root.tmp.path() + "/root/packs/1.0.0/" + kAssetPath;
    QFile f(installed);
    // ReadWrite does not truncate the file, so the seven bytes written at offset 20 replace
    // existing ones instead of leaving a file with just the new text.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(20);
    f.write("changed");
    // Closing flushes the write, so the source's next read sees the changed bytes.
    f.close();
    // The same image was served a moment ago, so the bytes must be checked again on this read. The
    // DataPackError arrives as it is, while a load failure is wrapped in a
    // DoctrineDataSourceError.
    try {
        qm::waitFor(source.assetData(image));
        FAIL() << "a changed asset must not be served";
    } catch (const DataPackError& e) {
        EXPECT_EQ(e, DataPackError::withText(DataPackError::Kind::checksumMismatch, kAssetPath));
    }
}

TEST(ValidatedPackDoctrineDataSource, LoadFailuresAreMappedAndDropWhatWasServed) {
    PackRoot root;
    ValidatedPackDoctrineDataSource source(root.store);
    for (const auto& op : dataOperations()) EXPECT_EQ(sourceFailure(op(source)), std::optional(DoctrineDataSourceError::notLoaded()));
    EXPECT_EQ(sourceFailure(source.assetData(ImageContent{kAssetPath, q(""), std::nullopt})), std::optional(DoctrineDataSourceError::notLoaded()));

    // Nothing is installed yet. The load completes normally and the store's error is found,
    // wrapped, in the state.
    qm::waitFor(source.load());
    EXPECT_EQ(qm::waitFor(source.loadState()),
              DoctrineDataLoadState::unavailable(DoctrineDataSourceError::dataPack(DataPackError::plain(DataPackError::Kind::noActivePack))));

    root.store->installValidatedPack(generatedPack("1.0.0"));
    qm::waitFor(source.load());
    // The source must really be serving data here, otherwise the refusals at the end would not
    // show that a failed reload drops it.
    ASSERT_EQ(qm::waitFor(source.loadState()).kind, State::ready);
    // The corpus changes on disk after the store validated it: it is refused, never served unchecked.
    root.store->afterValidation = [](const ValidatedDataPack& pack) {
        // The file is closed when the hook returns, so the changed byte is on disk before the
        // source gets the pack and reads the corpus. One byte is replaced and the length stays the
        // same.
        QFile f(pack.directory + "/" + kCorpusPath);
        f.open(QIODevice::ReadWrite);
        f.seek(2);
        f.write("X");
    };
    qm::waitFor(source.load());
    EXPECT_EQ(qm::waitFor(source.loadState()),
              DoctrineDataLoadState::unavailable(DoctrineDataSourceError::dataPack(
                  DataPackError::withText(DataPackError::Kind::checksumMismatch, kCorpusPath))));
    // The corpus loaded earlier is not kept as a fallback: once the reload has failed, every data
    // operation and the asset read refuse again.
    for (const auto& op : dataOperations()) EXPECT_EQ(sourceFailure(op(source)), std::optional(DoctrineDataSourceError::notLoaded()));
    EXPECT_EQ(sourceFailure(source.assetData(ImageContent{kAssetPath, q(""), std::nullopt})), std::optional(DoctrineDataSourceError::notLoaded()));
}

// Serves a made-up folder in place of the validated one, as if it had changed after validation.
class SubstitutingStore : public DataPackStore {
public:
    SubstitutingStore(QString root, QString dir) : DataPackStore(std::move(root), DataPackValidator()), m_dir(std::move(dir)) {}
    ValidatedDataPack loadActiveValidatedPack() override {
        // The real pack in the root is still loaded and validated first, so a test must install
        // one or this call throws before the substitution.
        ValidatedDataPack pack = DataPackStore::loadActiveValidatedPack();
        pack.directory = m_dir;
        QFile m(m_dir + "/manifest.json");
        m.open(QIODevice::ReadOnly);
        // The manifest has to come from the substituted folder too. With the real manifest the
        // made-up corpus would be held against the wrong checksum and refused before it was
        // decoded.
        pack.manifest = DataPackManifest::decode(m.readAll());
        return pack;
    }
private:
    QString m_dir;
};

TEST(ValidatedPackDoctrineDataSource, CorpusThatDoesNotDecodeOrValidate) {
    // The last row expects these two edition IDs although its corpus has no editions, so the
    // summary does not come from the corpus.
    const DoctrineDataPackSummary summary{q("1.0.0"), 1, {EditionID(q("2008")), EditionID(q("2012"))}};
    // The four other arrays without the enclosing braces, ready to be joined to an editions array.
    const QByteArray empty = R"("regulations":[],"units":[],"tableOfContents":[],"crosswalks":[])";
    const QByteArray edition = R"({"id":"2008","displayName":"d","editionYear":1,"officialWebPublicationDate":"x","materialRevision":"m","dataPackVersion":"1.0.0"})";
    struct Row {
        const char* what;
        QByteArray corpus;
        DoctrineDataLoadState expected;
    };
    // The first two rows fail at different stages. A missing key stops the decoder and gives
    // malformedCorpus with the key path; a repeated edition decodes well, then breaks a corpus
    // rule and gives invalidCorpus with the list of issues.
    const Row rows[] = {
        {"missing key", R"({"editions":[],"regulations":[],"units":[],"tableOfContents":[]})",
         DoctrineDataLoadState::unavailable(DoctrineDataSourceError::malformedCorpus(q("crosswalks: missing key")))},
        {"refused by the corpus validator", "{\"editions\":[" + edition + "," + edition + "]," + empty + "}",
         DoctrineDataLoadState::unavailable(DoctrineDataSourceError::invalidCorpus(
             {CorpusValidationIssue(CorpusValidationIssue::Code::duplicateEditionID, q("2008"), q("Duplicate edition ID."))}))},
        {"unknown keys are ignored", "{\"editions\":[]," + empty + ",\"extra\":0}", DoctrineDataLoadState::ready(summary)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own root and folder, so no row sees files left by another.
        PackRoot root;
        root.store->installValidatedPack(generatedPack("1.0.0"));
        const PackCopy fake;
        fake.writeDeclared(kCorpusPath, row.corpus);
        ValidatedPackDoctrineDataSource source(std::make_shared<SubstitutingStore>(root.tmp.path() + "/root", fake.dir()));
        qm::waitFor(source.load());
        EXPECT_EQ(qm::waitFor(source.loadState()), row.expected);
    }
    // Text that is not JSON at all: the decoder's own description is carried.
    PackRoot root;
    root.store->installValidatedPack(generatedPack("1.0.0"));
    const PackCopy fake;
    fake.writeDeclared(kCorpusPath, "{\"editions\":");
    ValidatedPackDoctrineDataSource source(std::make_shared<SubstitutingStore>(root.tmp.path() + "/root", fake.dir()));
    qm::waitFor(source.load());
    const auto state = qm::waitFor(source.loadState());
    // Must stop the test on a mismatch, because the lines below dereference the error.
    ASSERT_EQ(state.kind, State::unavailable);
    EXPECT_EQ(state.error->kind(), SourceError::malformedCorpus);
    EXPECT_FALSE(state.error->description().isEmpty());
}

TEST(ValidatedPackDoctrineDataSource, AReloadServesTheOldDataAndTheLastToFinishDecides) {
    PackRoot root;
    root.store->installValidatedPack(generatedPack("1.0.0"));
    ValidatedPackDoctrineDataSource source(root.store);
    qm::waitFor(source.load());
    ASSERT_EQ(qm::waitFor(source.loadState()).kind, State::ready);

    // Loads 2 and 3 wait in the store until released; 2 will fail, 3 will find a new pack.
    QSemaphore gate2, gate3;
    // The semaphores start at zero, so acquire() blocks until the test releases it. The hook
    // refers to them by reference, so both loads have to finish before the test ends. The first
    // load is already done, so the next ones are numbered 2 and 3.
    root.store->beforeLoad = [&](int call) {
        if (call == 2) {
            gate2.acquire();
            throw DataPackError::plain(DataPackError::Kind::noValidActiveOrPreviousPack);
        }
        if (call == 3) gate3.acquire();
    };
    qm::Task<void> second = source.load();
    // The state is already loading although the task has not been waited for: the load begins when
    // load() is called.
    EXPECT_EQ(qm::waitFor(source.loadState()), DoctrineDataLoadState::loading());
    EXPECT_EQ(qm::waitFor(source.editions()).size(), 2u);  // still the old data
    EXPECT_EQ(qm::waitFor(source.unit(ContentUnitID(q("2008-u30"))))->id, ContentUnitID(q("2008-u30")));
    // Load 2 is held before the real store load, so installing a pack does not have to wait for
    // it.
    root.store->installValidatedPack(generatedPack("2.0.0"));
    qm::Task<void> third = source.load();

    // Load 3 is let go first, so it finishes before load 2 although it started later.
    gate3.release();
    qm::waitFor(std::move(third));
    EXPECT_EQ(qm::waitFor(source.loadState()).summary->packVersion, q("2.0.0"));
    EXPECT_TRUE(qm::waitFor(source.unit(ContentUnitID(q("2008-u40")))).has_value());

    // Load 2 now fails after load 3 succeeded. Its failure replaces the ready state and drops the
    // 2.0.0 data, because the outcome follows the order of finishing and not of starting.
    gate2.release();
    qm::waitFor(std::move(second));
    EXPECT_EQ(qm::waitFor(source.loadState()),
              DoctrineDataLoadState::unavailable(DoctrineDataSourceError::dataPack(
                  DataPackError::plain(DataPackError::Kind::noValidActiveOrPreviousPack))));
    EXPECT_EQ(sourceFailure(source.editions()), std::optional(DoctrineDataSourceError::notLoaded()));
}
