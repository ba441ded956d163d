// The last-proposal file: exact bytes written, any key order read, damage refused with the
// file kept byte for byte, links and folders never touched, a save failing at each step
// losing nothing, and the size cap on both sides.
#include "ai-proposals/AIProposalHistoryStore.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

using Error = AIHistoryErrorKind;
using Step = AIProposalHistoryStore::SaveStep;

// Written in upper case, which is the form the store must emit. One test below loads the same id
// in lower case and still expects this value, so letter case matters on writing but not on
// reading.
const QUuid kId = QUuid::fromString(QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"));

// Sets every field, so that saving it exercises each key the store can write, plus the one field
// it leaves out, documentToken. Its expected file is kFullBytes, so a change here needs the
// matching change there.
AIProposalRecord fullRecord() {
    AIProposalRecord r;
    r.id = kId;
    r.tool = AIToolKind::polish;
    r.kind = AIProposalKind::inline_;
    r.state = AIProposalState::applied;
    r.original = QStringLiteral("가나다");
    r.result = QStringLiteral("가다");
    r.displayedText = QStringLiteral("가[나]다");
    r.originalRange = DocumentTextRange{3, 3};
    // The range starts at 3 both before and after, but its length drops from 3 to 2 because the
    // result is one syllable shorter than the original.
    r.currentRange = DocumentTextRange{3, 2};
    r.originalPasteboardItems = {StoredPasteboardItem({{QStringLiteral("public.utf8-plain-text"), QByteArray("가")}})};
    // Present but empty, which differs from absent: it is written as [] and must read back as an
    // empty list rather than as no value.
    r.resultPasteboardItems = std::vector<StoredPasteboardItem>{};
    r.documentToken = QUuid::fromString(QStringLiteral("0F0E0D0C-0B0A-4908-8706-050403020100"));
    // The middle value, std::nullopt, has no key at all in the written suggestion, which holds
    // just original and action.
    r.inlineSuggestions = std::vector<AIEditSuggestion>{{QStringLiteral("나"), std::nullopt, AIEditSuggestion::Action::delete_}};
    // Times are stored as seconds since 2001-01-01 00:00 UTC. This one is 9108 days (786931200 s)
    // plus 19:06:40 (68800 s) plus half a second, giving 787000000.5, so the milliseconds must
    // survive as a fraction.
    r.createdAt = QDateTime(QDate(2025, 12, 9), QTime(19, 6, 40, 500), Qt::UTC);  // 787000000.5
    return r;
}

// Compared byte for byte, so key order, the absence of spaces and unescaped Korean text are all
// part of the format. Pasteboard data is Base64: the three UTF-8 bytes of 가 become 6rCA. There is
// no documentToken key even though fullRecord() sets one.
const QByteArray kFullBytes =
    R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","tool":"윤문","kind":"inline","state":"applied",)"
    R"("original":"가나다","result":"가다","displayedText":"가[나]다","originalRange":{"location":3,"length":3},)"
    R"("currentRange":{"location":3,"length":2},"originalPasteboardItems":[{"dataByType":{"public.utf8-plain-text":"6rCA"}}],)"
    R"("resultPasteboardItems":[],"inlineSuggestions":[{"original":"나","action":"delete"}],"createdAt":787000000.5})";

// Leaves each optional field unset and the texts empty. Its creation time is the zero point of the
// stored time scale, hence "createdAt":0 in kMinimalBytes.
AIProposalRecord minimalRecord() {
    AIProposalRecord r;
    r.id = kId;
    r.tool = AIToolKind::translate;
    r.kind = AIProposalKind::translation;
    r.state = AIProposalState::applied;
    r.createdAt = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return r;
}

// Unset ranges, result items and suggestions have no key, while empty texts and the empty
// originalPasteboardItems list are still written, because the reader treats those keys as
// required. The damage tests build their broken files by editing these bytes.
const QByteArray kMinimalBytes =
    R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","tool":"번역","kind":"translation","state":"applied",)"
    R"("original":"","result":"","displayedText":"","originalPasteboardItems":[],"createdAt":0})";

// Gives each test its own temporary folder and a store rooted there. The folder is declared before
// the store because the store's initializer uses dir.path(), and members are initialized in
// declaration order.
class AIProposalHistoryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AIProposalHistoryStore store{dir.path()};
    QString path() const { return dir.filePath(QStringLiteral("LastAIProposal.json")); }

    // Returns a marker instead of empty bytes when the file can't be opened, so a missing file
    // can't pass for an empty one in a comparison.
    static QByteArray read(const QString& p) {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
        return f.readAll();
    }
    // Writes directly, without going through the store, so tests can plant content the store would
    // never produce. A failed ASSERT here leaves only this helper; the calling test carries on.
    static void put(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Runs an operation that must throw AIHistoryError and returns its kind. Any other exception
    // passes through and fails the test. The readFailed at the end just satisfies the return type:
    // ADD_FAILURE has already failed the test, even where the caller expects readFailed.
    static Error errorOf(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const AIHistoryError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no error";
        return Error::readFailed;
    }
    // Hidden is needed because the store's temporary files start with a dot; without it a leftover
    // would go unnoticed. System adds entries such as broken links. The list comes back sorted by
    // name, which the exact comparisons rely on.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// A missing file is an ordinary state: loading gives no value and no message, removing succeeds,
// and neither creates anything in the folder.
TEST_F(AIProposalHistoryStoreTest, NoFileIsNoRecordAndNoError) {
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_EQ(store.lastLoadErrorMessage(), std::nullopt);
    EXPECT_NO_THROW(store.remove());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(AIProposalHistoryStoreTest, AFullRecordIsWrittenWithoutItsTokenAndReadsBackEqual) {
    store.save(fullRecord());
    EXPECT_EQ(read(path()), kFullBytes);
    AIProposalRecord expected = fullRecord();
    // The token is dropped on saving, so the record that comes back equals the saved one except
    // for this field.
    expected.documentToken.reset();
    EXPECT_EQ(store.loadChecked(), expected);
    EXPECT_EQ(store.load(), expected);
}

TEST_F(AIProposalHistoryStoreTest, AMinimalRecordIsWrittenWithoutOptionalKeysAndReadsBackEqual) {
    store.save(minimalRecord());
    EXPECT_EQ(read(path()), kMinimalBytes);
    EXPECT_EQ(store.loadChecked(), minimalRecord());
}

// Reading is more lenient than writing: keys may come in any order, null counts as absent for
// optional fields, an unknown key such as extra is ignored, and a lower-case id is accepted. A
// well-formed documentToken is read past but not kept, while a malformed one makes the file
// invalid, as the damage test shows.
TEST_F(AIProposalHistoryStoreTest, AHandWrittenFileWithShuffledKeysNullsAndATokenLoads) {
    put(path(), R"({"createdAt":-0.25,"documentToken":"0F0E0D0C-0B0A-4908-8706-050403020100","inlineSuggestions":null,)"
                R"("state":"sentUnconfirmed","resultPasteboardItems":null,"currentRange":null,"extra":[1,{}],)"
                R"("originalPasteboardItems":[{"dataByType":{"public.utf8-plain-text":"7JWI64WV","public.rtf":"e1xydGYxfQ=="}}],)"
                R"("originalRange":{"length":2,"location":0},"kind":"whole","displayedText":"안녕 세상","result":"세상",)"
                R"("original":"안녕","tool":"AI에게 직접 요청","id":"1b4e28ba-2fa1-11d2-883f-0016d3cca427"})");
    AIProposalRecord expected;
    expected.id = kId;
    expected.tool = AIToolKind::custom;
    expected.kind = AIProposalKind::whole;
    expected.state = AIProposalState::sentUnconfirmed;
    expected.original = QStringLiteral("안녕");
    expected.result = QStringLiteral("세상");
    expected.displayedText = QStringLiteral("안녕 세상");
    expected.originalRange = DocumentTextRange{0, 2};
    expected.originalPasteboardItems = {StoredPasteboardItem(
        {{QStringLiteral("public.utf8-plain-text"), QByteArray("안녕")}, {QStringLiteral("public.rtf"), QByteArray("{\\rtf1}")}})};
    // The stored -0.25 is a quarter second before the start of 2001, so it lands on the last day
    // of 2000 at 23:59:59.750. Negative times must therefore be accepted and not rounded towards
    // zero.
    expected.createdAt = QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 750), Qt::UTC);
    const auto loaded = store.loadChecked();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, expected);
    EXPECT_EQ(loaded->documentToken, std::nullopt);
}

TEST_F(AIProposalHistoryStoreTest, DamagedFilesAreRefusedAndKeptByteForByte) {
    // Cuts from the key's opening quote through the next comma. This works only for a key whose
    // value contains no comma and is followed by another key, so it can't be used for createdAt,
    // which comes last.
    const auto without = [](const char* key) {
        QByteArray b = kMinimalBytes;
        const QByteArray needle = QByteArray("\"") + key + "\":";
        const qsizetype at = b.indexOf(needle);
        const qsizetype end = b.indexOf(',', at);
        return b.remove(at, end - at + 1);
    };
    // If the text to replace isn't found, the bytes stay valid, the load succeeds and errorOf
    // reports "no error", so a mistyped row fails instead of passing silently.
    const auto replaced = [](const char* from, const char* to) { return QByteArray(kMinimalBytes).replace(from, to); };
    // Puts the extra member in front of id, for optional keys that the minimal file doesn't
    // contain. The result stays well-formed JSON, so the refusal comes from the member's value.
    const auto extended = [](const char* member) { return QByteArray(kMinimalBytes).replace("{\"id\"", QByteArray("{") + member + ",\"id\""); };
    // Covers text that isn't one JSON object, missing required keys, values of the wrong type and
    // unknown names. The braced id matters because QUuid::fromString accepts braces by itself, so
    // the store has to check the text form too. "Translation" shows that names are matched with
    // case.
    const std::pair<const char*, QByteArray> rows[] = {
        {"empty file", QByteArray()},
        {"not JSON", QByteArray("{\"id\":")},
        {"an array", QByteArray("[]")},
        {"text after the object", kMinimalBytes + " x"},
        {"no id", without("id")},
        {"no displayedText", without("displayedText")},
        {"no originalPasteboardItems", without("originalPasteboardItems")},
        {"id not a UUID", replaced("1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}")},
        {"unknown tool title", replaced("번역", "translate")},
        {"unknown kind", replaced("\"translation\"", "\"Translation\"")},
        {"state done", replaced("\"applied\"", "\"done\"")},
        {"original a number", replaced("\"original\":\"\"", "\"original\":5")},
        {"result null", replaced("\"result\":\"\"", "\"result\":null")},
        {"createdAt a string", replaced("\"createdAt\":0", "\"createdAt\":\"0\"")},
        {"createdAt boolean", replaced("\"createdAt\":0", "\"createdAt\":true")},
        {"range not whole", extended(R"("originalRange":{"location":1.5,"length":2})")},
        {"range without length", extended(R"("currentRange":{"location":1})")},
        {"bad Base64", replaced("\"originalPasteboardItems\":[]", R"("originalPasteboardItems":[{"dataByType":{"a":"@@@"}}])")},
        {"item not an object", replaced("\"originalPasteboardItems\":[]", R"("originalPasteboardItems":[1])")},
        {"unknown action", extended(R"("inlineSuggestions":[{"original":"a","action":"remove"}])")},
        {"token not a UUID", extended(R"("documentToken":"token")")},
    };
    for (const auto& [name, bytes] : rows) {
        put(path(), bytes);
        const QString digest = sha256Hex(bytes);
        // loadChecked throws, whereas load turns the same failure into no value plus a message
        // kept in the store. Both run before the digest is compared, so neither may alter the
        // file.
        EXPECT_EQ(errorOf([&] { store.loadChecked(); }), Error::invalidRecord) << name;
        EXPECT_EQ(store.load(), std::nullopt) << name;
        EXPECT_EQ(store.lastLoadErrorMessage(),
                  QStringLiteral("최근 AI 기록이 손상되어 불러오지 못했습니다. 원본 파일은 보존했습니다."))
            << name;
        EXPECT_EQ(sha256Hex(read(path())), digest) << name;
    }
    // A later save replaces the damaged file and clears the message.
    store.save(minimalRecord());
    EXPECT_EQ(read(path()), kMinimalBytes);
    EXPECT_EQ(store.lastLoadErrorMessage(), std::nullopt);
}

TEST_F(AIProposalHistoryStoreTest, ALinkOrAFolderAtThePathIsNeverReadReplacedOrRemoved) {
    const QString target = dir.filePath(QStringLiteral("valid.json"));
    put(target, kMinimalBytes);
    // The link leads to a valid record, so a store that followed it would load successfully and
    // fail the checks below. The target is relative and resolves against the link's own folder.
    ASSERT_EQ(::symlink("valid.json", QFile::encodeName(path()).constData()), 0);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(errorOf([&] { store.loadChecked(); }), Error::unexpectedItem);
        EXPECT_EQ(store.load(), std::nullopt);
        EXPECT_EQ(store.lastLoadErrorMessage(),
                  QStringLiteral("AI 기록 저장 위치가 일반 파일이 아닙니다. 해당 항목을 변경하지 않았습니다."));
        EXPECT_EQ(errorOf([&] { store.save(fullRecord()); }), Error::unexpectedItem);
        EXPECT_EQ(errorOf([&] { store.remove(); }), Error::unexpectedItem);
        // A refused save or remove must not clear the message left by the earlier load.
        EXPECT_TRUE(store.lastLoadErrorMessage());
        // After the first round the link is swapped for a folder of the same name, and the second
        // round repeats the same refusals. The file inside shows whether the folder was emptied or
        // replaced.
        if (round == 0) {
            EXPECT_EQ(QFile::symLinkTarget(path()), target);
            EXPECT_EQ(files::lstatKind(path()), files::FileKind::SymbolicLink);
            EXPECT_EQ(read(target), kMinimalBytes);
            ASSERT_EQ(::unlink(QFile::encodeName(path()).constData()), 0);
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("LastAIProposal.json")));
            put(path() + QStringLiteral("/inside"), "kept");
        }
    }
    EXPECT_EQ(files::lstatKind(path()), files::FileKind::Directory);
    EXPECT_EQ(read(path() + QStringLiteral("/inside")), QByteArray("kept"));
    // The refused saves left no temporary file behind, and the link's former target is still
    // there.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("LastAIProposal.json"), QStringLiteral("valid.json")}));
}

// A plain file used as a parent folder makes the lookup fail with ENOTDIR, which must not be
// mistaken for a missing file. Save also reports readFailed rather than saveFailed, because the
// failure comes from examining the path before anything is written.
TEST_F(AIProposalHistoryStoreTest, AnUnexaminablePathIsAReadFailureForAllThreeOperations) {
    put(dir.filePath(QStringLiteral("plain")), "x");
    const QString inside = dir.filePath(QStringLiteral("plain/LastAIProposal.json"));  // ENOTDIR
    EXPECT_EQ(errorOf([&] { store.loadChecked(inside); }), Error::readFailed);
    EXPECT_EQ(errorOf([&] { store.save(minimalRecord(), inside); }), Error::readFailed);
    EXPECT_EQ(errorOf([&] { store.remove(inside); }), Error::readFailed);
    EXPECT_EQ(read(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
}

TEST_F(AIProposalHistoryStoreTest, SavingIntoAMissingFolderCreatesItPrivate) {
    const QString nested = dir.filePath(QStringLiteral("a/b/LastAIProposal.json"));
    // With the mask at zero, the modes checked below are exactly those the store asked for; a
    // usual mask could hide overly wide ones.
    const mode_t old = ::umask(0);
    // The temporary file is private before its first byte.
    int temporaries = 0;
    // The hook runs at the start of each save step. At writeBytes the temporary exists but is
    // still empty, so its mode can be checked before any text reaches the disk.
    store.setSaveStepHookForTesting([&](Step s) {
        if (s != Step::writeBytes) return;
        const QDir folder(dir.filePath(QStringLiteral("a/b")));
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
            struct stat tmp {};
            ASSERT_EQ(::stat(QFile::encodeName(folder.filePath(name)).constData(), &tmp), 0);
            EXPECT_EQ(tmp.st_mode & 07777, 0600u);
            EXPECT_EQ(tmp.st_size, 0);
            ++temporaries;
        }
    });
    store.save(minimalRecord(), nested);
    ::umask(old);
    // Exactly one file was seen, which also proves the hook ran; otherwise the checks inside it
    // could have been skipped unnoticed.
    EXPECT_EQ(temporaries, 1);
    struct stat st {};
    for (const char* folder : {"a", "a/b"}) {
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QLatin1String(folder))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
    ASSERT_EQ(::stat(QFile::encodeName(nested).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(read(nested), kMinimalBytes);
    EXPECT_EQ(store.loadChecked(nested), minimalRecord());
}

// Runs six steps, each with and without an earlier file, for twelve cases. The hook throws in
// place of the step's own failure, and save must turn that into saveFailed whichever step it was.
TEST_F(AIProposalHistoryStoreTest, ASaveFailingAtEachStepLosesNothing) {
    const Step steps[] = {Step::createFolder, Step::createTemporary, Step::writeBytes,
                          Step::syncFile, Step::replace, Step::syncFolder};
    for (const bool hadFile : {true, false}) {
        for (const Step failing : steps) {
            // The starting state is rebuilt for each case, since a failure at syncFolder leaves
            // the new file in place for the next one.
            if (hadFile) put(path(), kMinimalBytes);
            else QFile::remove(path());
            store.setSaveStepHookForTesting([failing](Step s) {
                if (s == failing) throw files::FileError(EIO, QStringLiteral("x"), QStringLiteral("injected"));
            });
            EXPECT_EQ(errorOf([&] { store.save(fullRecord()); }), Error::saveFailed) << int(failing);
            store.setSaveStepHookForTesting({});
            // Before the replacement the old state stands; after it the new file is whole.
            const QStringList expectedEntries =
                hadFile || failing == Step::syncFolder ? QStringList{QStringLiteral("LastAIProposal.json")} : QStringList{};
            EXPECT_EQ(entries(), expectedEntries) << int(failing);  // no temporary file left
            // By this step the replacement has already happened, so save reports a failure
            // although the new record is in place. A caller can't take saveFailed to mean that the
            // old file still stands.
            if (failing == Step::syncFolder) {
                EXPECT_EQ(read(path()), kFullBytes);
            } else if (hadFile) {
                EXPECT_EQ(read(path()), kMinimalBytes) << int(failing);
            }
        }
    }
}

TEST_F(AIProposalHistoryStoreTest, AnOversizedSparseFileIsRefusedWithoutBeingRead) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(AIProposalHistoryStore::defaultMaxRecordBytes + 1));  // a hole, no data
    f.close();
    EXPECT_EQ(errorOf([&] { store.loadChecked(); }), Error::invalidRecord);
    EXPECT_EQ(QFileInfo(path()).size(), AIProposalHistoryStore::defaultMaxRecordBytes + 1);
    // Exactly at a lowered cap is read; one byte more is not.
    store.setMaxRecordBytesForTesting(kMinimalBytes.size());
    put(path(), kMinimalBytes);
    EXPECT_EQ(store.loadChecked(), minimalRecord());
    // A trailing space is harmless to a JSON parser, so it is the size alone that makes this file
    // invalid.
    put(path(), kMinimalBytes + " ");
    EXPECT_EQ(errorOf([&] { store.loadChecked(); }), Error::invalidRecord);
}

TEST_F(AIProposalHistoryStoreTest, ARecordAboveTheCapIsNotSavedAndTheOldFileStays) {
    store.save(minimalRecord());
    // The cap applies to the encoded bytes and is inclusive: one byte below the record's size
    // refuses it before the old file is touched, while a cap of exactly that size lets the same
    // record through.
    store.setMaxRecordBytesForTesting(kFullBytes.size() - 1);
    EXPECT_EQ(errorOf([&] { store.save(fullRecord()); }), Error::saveFailed);
    EXPECT_EQ(read(path()), kMinimalBytes);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("LastAIProposal.json")});
    store.setMaxRecordBytesForTesting(kFullBytes.size());
    store.save(fullRecord());
    EXPECT_EQ(read(path()), kFullBytes);
}

TEST_F(AIProposalHistoryStoreTest, RemovalToleratesAVanishedFileAndReportsOtherFailures) {
    put(path(), "{");
    store.load();
    ASSERT_TRUE(store.lastLoadErrorMessage());
    // The second argument stands in for the actual deletion. ENOENT means the file is already
    // gone, which is what removal wanted, so it counts as success and clears the message.
    store.remove(std::nullopt, [](const QString& p) {
        throw files::FileError(ENOENT, p, QStringLiteral("gone"));
    });
    EXPECT_EQ(store.lastLoadErrorMessage(), std::nullopt);

    store.load();
    ASSERT_TRUE(store.lastLoadErrorMessage());
    EXPECT_EQ(errorOf([&] {
                  store.remove(std::nullopt, [](const QString& p) {
                      throw files::FileError(EACCES, p, QStringLiteral("denied"));
                  });
              }),
              Error::removeFailed);
    // When deletion fails for another reason, both the file and the message must stay, since the
    // damaged record still exists.
    EXPECT_EQ(read(path()), QByteArray("{"));
    EXPECT_TRUE(store.lastLoadErrorMessage());

    // With the default deletion, a damaged file can be removed; its content doesn't have to be
    // readable as a record.
    store.remove();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(store.lastLoadErrorMessage(), std::nullopt);
}

// Pins the user-facing text of each error kind. The invalidRecord and unexpectedItem sentences are
// the same ones lastLoadErrorMessage() returns in the tests above.
TEST(AIHistoryError, DescriptionsAreTheFixedSentences) {
    EXPECT_EQ(description(Error::readFailed), QStringLiteral("최근 AI 기록을 읽지 못했습니다. 저장 위치의 접근 권한을 확인해 주세요."));
    EXPECT_EQ(description(Error::invalidRecord),
              QStringLiteral("최근 AI 기록이 손상되어 불러오지 못했습니다. 원본 파일은 보존했습니다."));
    EXPECT_EQ(description(Error::unexpectedItem),
              QStringLiteral("AI 기록 저장 위치가 일반 파일이 아닙니다. 해당 항목을 변경하지 않았습니다."));
    EXPECT_EQ(description(Error::saveFailed),
              QStringLiteral("최근 AI 기록을 저장하지 못했습니다. 앱을 종료하기 전에 결과를 확인해 주세요."));
    EXPECT_EQ(description(Error::removeFailed),
              QStringLiteral("최근 AI 기록을 삭제하지 못했습니다. 저장 위치의 접근 권한을 확인해 주세요."));
}

// A save cut short before this process started leaves a temporary holding the proposal's
// text: the load at start and every save remove it; a fresh one (a save under way) stays.
TEST_F(AIProposalHistoryStoreTest, TemporariesOfSavesCutShortAreRemovedAtLoadAndAfterASave) {
    const QString old = dir.filePath(QStringLiteral(".LastAIProposal.json.tmp-a1b2c3"));
    const QString fresh = dir.filePath(QStringLiteral(".LastAIProposal.json.tmp-q0w9e8"));
    // Plants an unfinished temporary with an old timestamp. The file is closed before the time is
    // set, because a buffered write reaching the disk afterwards would make it look new again.
    const auto leaveOld = [&] {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"id":"1B4E28BA)");
        f.close();
        const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), lastYear, 0), 0);
    };
    leaveOld();
    {
        QFile f(fresh);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The leftover is never taken for a record: with no final file, load still reports none while
    // removing it.
    EXPECT_FALSE(store.load().has_value());
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
    // Planted again because the load has already removed the first one; this time the save has to
    // do the cleaning.
    leaveOld();
    store.save(fullRecord());
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(read(path()), kFullBytes);
}

}  // namespace
}  // namespace qm
