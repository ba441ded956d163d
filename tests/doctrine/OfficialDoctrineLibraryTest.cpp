// The official text library over temporary bundles and a fake data pack: where it looks
// and in which order, what it skips, what ends the search, the backup copy and the cache.
#include "OfficialDoctrineFixture.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "foundation/Files.h"
#include "platform/testing/TemporaryResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace qm;
using qm::test::FakePackResources;
using qm::test::OfficialFixture;

namespace {

// The name on disk. The data pack is asked for the same name without ".json".
const QString fileName = QStringLiteral("official-doctrine-2025.json");
// The one text expected for both kinds of failure: no usable candidate, and a file whose parts are
// wrong.
const QString notice = QString::fromUtf16(u"교리와 장정 자료를 열지 못했습니다. 반토르팩 1.1을 가져온 뒤 앱을 다시 열어 주세요.");

// Which file was accepted: the tag of part 1's body ("<tag> 1편 0").
QString acceptedTag(const ScrivelOfficialDoctrineLibrary& library) {
    // "none" stands for a library without sections, so no test file may use it as its tag.
    if (library.sections().empty()) return QStringLiteral("none");
    // Takes the text before the first space: "pack 1편 0" gives "pack". Tags must therefore contain
    // no space.
    return library.sections().front().body.section(u' ', 0, 0);
}

QByteArray valid(const char* tag) { return OfficialFixture::complete(QString::fromUtf8(tag)).bytes(); }

// The places a library may read from, all in temporary folders. Results are cached per bundle for
// the whole run, so a test that needs a cold cache builds a new World, whose bundle has folders of
// its own.
struct World {
    TemporaryResourceBundle bundle{QStringLiteral("main")};
    QTemporaryDir elsewhere;  // the pack's file and the backup folder
    std::shared_ptr<FakePackResources> packs;

    // Writes the file and returns its path. The pack does not offer it until the caller wraps that
    // path in a FakePackResources and stores it in packs before open().
    QString packFile(const QByteArray& bytes) {
        const QString path = elsewhere.filePath(QStringLiteral("pack/BaseResources/") + fileName);
        files::makeDirectories(QFileInfo(path).absolutePath());
        files::writeAtomically(path, bytes);
        return path;
    }
    QString backupFolder() const { return elsewhere.filePath(QStringLiteral("backup")); }
    void writeBackup(const QByteArray& bytes) {
        files::makeDirectories(backupFolder());
        files::writeAtomically(backupFolder() + u'/' + fileName, bytes);
    }
    // Without a backup argument the World's own backup folder is used, so this helper cannot open
    // a library that has none; tests of that case build the library themselves.
    std::unique_ptr<ScrivelOfficialDoctrineLibrary> open(std::optional<QString> backup = std::nullopt,
                                                         const QString& support = {}) {
        // Made at the first open and then kept, so later libraries of the same World share its
        // counter and tests can read it afterwards.
        if (!packs) packs = std::make_shared<FakePackResources>();
        return std::make_unique<ScrivelOfficialDoctrineLibrary>(bundle.bundle(), backup ? backup : backupFolder(),
                                                                ScrivelOfficialDoctrineLibrary::Environment{packs, support});
    }
};

// Each flag puts a file in one place, tagged with the name of that place; accepted is the tag that
// must win.
struct OrderRow {
    const char* name;
    bool resourcesDoctrine, doctrine, root, pack, backup;
    const char* accepted;
};

TEST(OfficialDoctrineLibrary, TriesTheCandidatesInOrder) {
    // From row to row the places ahead in the order are emptied while the later ones stay filled,
    // so each of the five places wins once against all those behind it.
    const std::vector<OrderRow> rows{
        {"AllFive", true, true, true, true, true, "resources"},
        {"NoResourcesFolder", false, true, true, true, true, "doctrine"},
        {"RootPackBackup", false, false, true, true, true, "root"},
        {"PackBackup", false, false, false, true, true, "pack"},
        {"BackupOnly", false, false, false, false, true, "backup"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        World w;
        if (r.resourcesDoctrine) w.bundle.write(QStringLiteral("Resources/Doctrine/") + fileName, valid("resources"));
        if (r.doctrine) w.bundle.write(QStringLiteral("Doctrine/") + fileName, valid("doctrine"));
        if (r.root) w.bundle.write(fileName, valid("root"));
        if (r.pack) w.packs = std::make_shared<FakePackResources>(w.packFile(valid("pack")));
        if (r.backup) w.writeBackup(valid("backup"));
        const auto library = w.open();
        EXPECT_EQ(acceptedTag(*library), QString::fromLatin1(r.accepted));
        EXPECT_EQ(library->notice(), std::nullopt);
        EXPECT_EQ(library->articles().size(), 19u);
        EXPECT_EQ(library->sections().size(), 12u);
        // The selection holds a part number, here 1, and not an article id such as 195580.
        EXPECT_EQ(library->selectedArticleID(), 1);
        EXPECT_EQ(library->fetchedAt(), QDateTime(QDate(2025, 3, 14), QTime(0, 30), Qt::UTC));
        // Holds in the rows where a bundle copy wins too: the pack is asked while the list of
        // candidates is built, before any file is accepted.
        EXPECT_EQ(w.packs->lastName, QStringLiteral("official-doctrine-2025"));
    }
}

struct SkipRow {
    const char* name;
    std::function<QByteArray()> bundleFile;
};

TEST(OfficialDoctrineLibrary, SkipsABundleCopyThatFailsAndUsesThePackThenTheBackup) {
    // Turns a change into a function that builds the damaged file when called. The inner lambda
    // copies the change, because it outlives this call.
    const auto changed = [](std::function<void(OfficialFixture&)> change) {
        return [change] {
            auto f = OfficialFixture::complete(QStringLiteral("bundle"));
            change(f);
            return f.bytes();
        };
    };
    // The rows mix files that decode refuses with an exception, such as a date without a zone, and
    // files that decode but fail the acceptance test, such as 18 articles. Both kinds must only
    // move the search on to the next candidate.
    const std::vector<SkipRow> rows{
        {"EighteenArticles", changed([](OfficialFixture& f) { f.articles.pop_back(); })},
        {"RepeatedId", changed([](OfficialFixture& f) { f.articles[3].id = f.articles[2].id; })},
        {"WrongId", changed([](OfficialFixture& f) { f.articles[3].id = 195599; })},
        {"EmptyBody", changed([](OfficialFixture& f) { f.articles[3].body.clear(); })},
        {"ForeignHost", changed([](OfficialFixture& f) { f.articles[3].sourceURL = QStringLiteral("https://foreign.org/a"); })},
        {"HostInUpperCase", changed([](OfficialFixture& f) { f.articles[3].sourceURL = QStringLiteral("https://DOCTRINE.EXAMPLE.ORG/a"); })},
        {"FractionalSeconds", changed([](OfficialFixture& f) { f.fetchedAt = QStringLiteral("2025-03-14T09:30:00.000+09:00"); })},
        {"MissingZone", changed([](OfficialFixture& f) { f.fetchedAt = QStringLiteral("2025-03-14T09:30:00"); })},
        {"NotJson", [] { return QByteArray("{\"fetchedAt\""); }},
        {"Empty", [] { return QByteArray(); }},
    };
    // Each damaged file is tried twice, with and without a pack copy, to show that the search goes
    // on past the pack to the backup.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        {
            World w;
            w.bundle.write(QStringLiteral("Doctrine/") + fileName, r.bundleFile());
            w.packs = std::make_shared<FakePackResources>(w.packFile(valid("pack")));
            w.writeBackup(valid("backup"));
            EXPECT_EQ(acceptedTag(*w.open()), QStringLiteral("pack"));
        }
        {
            World w;  // the pack has no copy
            w.bundle.write(QStringLiteral("Doctrine/") + fileName, r.bundleFile());
            w.writeBackup(valid("backup"));
            EXPECT_EQ(acceptedTag(*w.open()), QStringLiteral("backup"));
        }
    }
}

TEST(OfficialDoctrineLibrary, AFileWithTheWrongPartsEndsTheSearchWithTheNotice) {
    World w;
    auto f = OfficialFixture::complete(QStringLiteral("bad"));
    // Article 18 was the only one of part 12, so this text has a part 13 and no part 12. Its
    // count, ids, hosts and bodies are still right, so it passes the acceptance test and fails
    // only when the parts are built.
    f.articles[18].title = QStringLiteral("합성본 13 이름");
    w.bundle.write(QStringLiteral("Resources/Doctrine/") + fileName, f.bytes());
    // Sound copies wait here and in the pack, so the notice shows that the search ended at the
    // first file instead of moving on.
    w.bundle.write(QStringLiteral("Doctrine/") + fileName, valid("good"));
    w.packs = std::make_shared<FakePackResources>(w.packFile(valid("pack")));
    const auto library = w.open();
    EXPECT_EQ(library->notice(), notice);
    EXPECT_TRUE(library->sections().empty());
    EXPECT_TRUE(library->articles().empty());
    EXPECT_EQ(library->selectedArticleID(), std::nullopt);
    EXPECT_EQ(library->fetchedAt(), std::nullopt);
    EXPECT_EQ(w.packs->asked, 1);  // the candidate list was built, but the pack's file was not used
    // A text whose parts fail must not become the backup either.
    EXPECT_FALSE(QFileInfo::exists(w.backupFolder() + u'/' + fileName));
}

TEST(OfficialDoctrineLibrary, NoCandidateAtAllLeavesEverythingEmptyAndAReloadFindsANewFile) {
    World w;
    const auto library = w.open();
    EXPECT_EQ(library->notice(), notice);
    EXPECT_TRUE(library->sections().empty());
    EXPECT_EQ(library->selectedArticleID(), std::nullopt);

    int noticeChanges = 0;
    QObject::connect(library.get(), &ScrivelOfficialDoctrineLibrary::noticeChanged, [&] { ++noticeChanges; });
    w.bundle.write(QStringLiteral("Doctrine/") + fileName, valid("later"));
    // The earlier failure must not be cached, or the file written just now would stay unseen.
    library->reload();
    EXPECT_EQ(library->notice(), std::nullopt);
    EXPECT_EQ(acceptedTag(*library), QStringLiteral("later"));
    EXPECT_EQ(library->selectedArticleID(), 1);
    // One change, from the notice to none; the library's first load happened before the connection
    // was made.
    EXPECT_EQ(noticeChanges, 1);
}

TEST(OfficialDoctrineLibrary, ResultIsCachedPerBundleForTheWholeRun) {
    World w;
    const QString path = w.bundle.write(QStringLiteral("Doctrine/") + fileName, valid("first"));
    const auto one = w.open();
    // Any part other than 1 will do: it makes the reset by reload visible.
    one->setSelectedArticleID(5);
    ASSERT_TRUE(QFile::remove(path));
    // The first opening wrote this backup, and the assertion fails if it did not. With both copies
    // gone, the text can now come from nowhere but the cache.
    ASSERT_TRUE(QFile::remove(w.backupFolder() + u'/' + fileName));
    one->reload();
    EXPECT_EQ(one->selectedArticleID(), 1);  // every reload selects part 1
    EXPECT_EQ(acceptedTag(*one), QStringLiteral("first"));

    const auto two = w.open();  // a second library over the same bundle reads nothing
    EXPECT_EQ(acceptedTag(*two), QStringLiteral("first"));
    EXPECT_EQ(two->notice(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(w.backupFolder() + u'/' + fileName));  // and writes nothing

    // The same folders under another bundle identity are another bundle.
    ScrivelOfficialDoctrineLibrary other(ResourceBundle(QStringLiteral("other"), w.bundle.bundle().roots()), std::nullopt,
                                         {w.packs, {}});
    // The folders are the same and hold no text any more. A cache keyed by folder alone would
    // still give "first" here, so the notice shows that the identity is part of the key.
    EXPECT_EQ(other.notice(), notice);
}

// Replacing a file by rename gives it another inode, and writing in place moves its modification
// time, so equal stamps stand for a file left alone. Nanoseconds are compared because a run may
// take far less than a second.
struct FileStamp {
    ino_t inode = 0;
    timespec mtime{};
    bool operator==(const FileStamp& o) const {
        return inode == o.inode && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileStamp stampOf(const QString& path) {
    struct stat st {};
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return {st.st_ino, st.st_mtim};
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives "missing", so it is not mistaken for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

TEST(OfficialDoctrineLibrary, BackupEqualsTheAcceptedFileAndIsRewrittenOnlyWhenItDiffers) {
    // Plain folders instead of a World, because several bundle identities must share them from one
    // run to the next.
    QTemporaryDir bundleRoot, backupRoot;
    const QString bundleFile = bundleRoot.filePath(QStringLiteral("Doctrine/") + fileName);
    const QString backupFolder = backupRoot.filePath(QStringLiteral("nested/Doctrine"));
    const QString backupFile = backupFolder + u'/' + fileName;
    files::makeDirectories(QFileInfo(bundleFile).absolutePath());
    files::writeAtomically(bundleFile, valid("v1"));
    // Each "run" is a bundle identity of its own over the same folder, so the cache is cold.
    const auto run = [&](const QString& identity) {
        return std::make_unique<ScrivelOfficialDoctrineLibrary>(
            ResourceBundle(identity, {bundleRoot.path()}), backupFolder,
            ScrivelOfficialDoctrineLibrary::Environment{std::make_shared<FakePackResources>(), {}});
    };

    EXPECT_EQ(acceptedTag(*run(QStringLiteral("run1"))), QStringLiteral("v1"));
    EXPECT_EQ(readAll(backupFile), valid("v1"));  // folders created as needed
    const FileStamp first = stampOf(backupFile);

    EXPECT_EQ(acceptedTag(*run(QStringLiteral("run2"))), QStringLiteral("v1"));
    EXPECT_EQ(stampOf(backupFile), first);  // unchanged file: backup untouched

    // v2 differs from v1 only in the tag of its bodies, so the comparison that decides on
    // rewriting must look at the content.
    files::writeAtomically(bundleFile, valid("v2"));
    EXPECT_EQ(acceptedTag(*run(QStringLiteral("run3"))), QStringLiteral("v2"));
    EXPECT_EQ(readAll(backupFile), valid("v2"));

    // Accepted from the backup itself: nothing is written.
    QFile::remove(bundleFile);
    const FileStamp beforeFromBackup = stampOf(backupFile);
    // The bundle file is gone, so v2 can only have come from the backup, which must not be written
    // over with itself.
    EXPECT_EQ(acceptedTag(*run(QStringLiteral("run4"))), QStringLiteral("v2"));
    EXPECT_EQ(stampOf(backupFile), beforeFromBackup);
}

// The backup copy is the user's alone: its new folders 0700, the file 0600.
TEST(OfficialDoctrineLibrary, TheBackupCopyIsPrivate) {
    QTemporaryDir bundleRoot, backupRoot;
    const QString bundleFile = bundleRoot.filePath(QStringLiteral("Doctrine/") + fileName);
    // Two levels that do not exist yet, so the mode of an intermediate folder is checked as well
    // as that of the last one.
    const QString backupFolder = backupRoot.filePath(QStringLiteral("nested/Doctrine"));
    files::makeDirectories(QFileInfo(bundleFile).absolutePath());
    files::writeAtomically(bundleFile, valid("v1"));
    ScrivelOfficialDoctrineLibrary library(ResourceBundle(QStringLiteral("private-backup"), {bundleRoot.path()}), backupFolder,
                                           ScrivelOfficialDoctrineLibrary::Environment{std::make_shared<FakePackResources>(), {}});
    ASSERT_EQ(acceptedTag(library), QStringLiteral("v1"));
    // lstat looks at the entry itself and not at the target of a link. The mask keeps the set-id
    // and sticky bits, so 0700 also means that none of those is set; -1 matches no mode.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(backupRoot.filePath(QStringLiteral("nested"))), 0700);
    EXPECT_EQ(mode(backupFolder), 0700);
    EXPECT_EQ(mode(backupFolder + u'/' + fileName), 0600);
}

// Writes of the backup cut short before this run leave copies of the text beside it: opening
// the library removes them, whether or not it then writes the backup. A copy being written
// now and a link stay.
TEST(OfficialDoctrineLibrary, CopiesOfBackupWritesCutShortAreRemovedAtOpeningAndAfterAWrite) {
    QTemporaryDir bundleRoot, backupRoot;
    const QString bundleFile = bundleRoot.filePath(QStringLiteral("Doctrine/") + fileName);
    const QString backupFolder = backupRoot.filePath(QStringLiteral("Doctrine"));
    files::makeDirectories(backupFolder);
    // The three names share the form "." + file name + ".tmp-" + six characters. What sets them
    // apart is age and type: this one is old, the next is new, the third is a link.
    const QString old = backupFolder + QStringLiteral("/.") + fileName + QStringLiteral(".tmp-a1b2c3");
    const QString fresh = backupFolder + QStringLiteral("/.") + fileName + QStringLiteral(".tmp-f4e5d6");
    const QString link = backupFolder + QStringLiteral("/.") + fileName + QStringLiteral(".tmp-l7n8k9");
    const QString elsewhere = backupRoot.filePath(QStringLiteral("elsewhere"));
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
    // Backdates after writing, because the write itself sets the current time. The two entries of
    // lastYear are the access and the modification time. A failed assertion in here leaves the
    // lambda, not the test.
    const auto leaveOld = [&](const QString& path, const QByteArray& bytes) {
        files::writeAtomically(path, bytes);
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), lastYear, 0), 0);
    };
    leaveOld(old, valid("cut"));
    files::writeAtomically(fresh, valid("writing"));
    // The link's target is old too, so a cleanup that judged the link by its target's age would
    // take it for a leftover.
    leaveOld(elsewhere, "kept");
    ASSERT_TRUE(QFile::link(elsewhere, link));
    const auto run = [&](const QString& identity) {
        return std::make_unique<ScrivelOfficialDoctrineLibrary>(
            ResourceBundle(identity, {bundleRoot.path()}), backupFolder,
            ScrivelOfficialDoctrineLibrary::Environment{std::make_shared<FakePackResources>(), {}});
    };

    // No place holds the text yet. The result also shows that the leftover copies are not read as
    // candidates, although "cut" and "writing" are complete texts.
    EXPECT_EQ(acceptedTag(*run(QStringLiteral("opening"))), QStringLiteral("none"));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    files::makeDirectories(QFileInfo(bundleFile).absolutePath());
    files::writeAtomically(bundleFile, valid("v1"));
    // The first opening removed this copy, so it is put back for the run that does write a backup.
    leaveOld(old, valid("cut"));
    EXPECT_EQ(acceptedTag(*run(QStringLiteral("later"))), QStringLiteral("v1"));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(readAll(backupFolder + u'/' + fileName), valid("v1"));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    // The link's target must keep its content: neither the cleanup nor the write may reach through
    // the link.
    EXPECT_EQ(readAll(elsewhere), "kept");
}

TEST(OfficialDoctrineLibrary, ABackupThatCannotBeWrittenDoesNotFailTheLoad) {
    QTemporaryDir bundleRoot, blocker;
    files::makeDirectories(bundleRoot.filePath(QStringLiteral("Doctrine")));
    files::writeAtomically(bundleRoot.filePath(QStringLiteral("Doctrine/") + fileName), valid("v1"));
    // The backup folder's place is taken by a file.
    const QString taken = blocker.filePath(QStringLiteral("file"));
    // A folder cannot be made below a regular file, so creating "file/Doctrine" fails whatever
    // rights the test runs with.
    files::writeAtomically(taken, "x");
    ScrivelOfficialDoctrineLibrary library(ResourceBundle(QStringLiteral("blocked"), {bundleRoot.path()}),
                                           taken + QStringLiteral("/Doctrine"),
                                           {std::make_shared<FakePackResources>(), {}});
    // The accepted text stays in use, and the failed copy must not show up as a notice.
    EXPECT_EQ(library.notice(), std::nullopt);
    EXPECT_EQ(acceptedTag(library), QStringLiteral("v1"));
}

TEST(OfficialDoctrineLibrary, MainBundleKeepsItsBackupInTheSupportFolderAndOthersKeepNone) {
    // Declared outside the block so that it outlives the library that writes into it.
    QTemporaryDir support;
    {
        TemporaryResourceBundle main(QStringLiteral("main"));
        main.write(QStringLiteral("Doctrine/") + fileName, valid("main"));
        auto packs = std::make_shared<FakePackResources>();
        // With no backup folder given, the main bundle derives one from the support folder:
        // <support>/Doctrine/ plus the file name.
        ScrivelOfficialDoctrineLibrary library(main.bundle(), std::nullopt, {packs, support.path()});
        EXPECT_EQ(library.backupPath(), support.filePath(QStringLiteral("Doctrine/") + fileName));
        EXPECT_EQ(readAll(support.filePath(QStringLiteral("Doctrine/") + fileName)), valid("main"));
        EXPECT_EQ(packs->asked, 1);
    }
    QTemporaryDir support2;
    {
        TemporaryResourceBundle other(QStringLiteral("plugin"));
        other.write(QStringLiteral("Doctrine/") + fileName, valid("other"));
        // The offered path does not exist, but the counter is the stricter check: it would show a
        // question even if the answer were then ignored.
        auto packs = std::make_shared<FakePackResources>(std::optional<QString>(QStringLiteral("/nonexistent")));
        ScrivelOfficialDoctrineLibrary library(other.bundle(), std::nullopt, {packs, support2.path()});
        EXPECT_EQ(acceptedTag(library), QStringLiteral("other"));
        EXPECT_EQ(library.backupPath(), std::nullopt);
        EXPECT_EQ(packs->asked, 0);  // another bundle never asks the data pack
        // Not even the folder may be created for a bundle that keeps no backup.
        EXPECT_FALSE(QFileInfo::exists(support2.filePath(QStringLiteral("Doctrine"))));
    }
    {
        // Another bundle with only a pack copy finds nothing.
        TemporaryResourceBundle other(QStringLiteral("plugin"));
        // The identity "plugin" is used again over new folders, so the text cached in the block
        // above does not answer here.
        QTemporaryDir packDir;
        files::writeAtomically(packDir.filePath(fileName), valid("pack"));
        auto packs = std::make_shared<FakePackResources>(packDir.filePath(fileName));
        ScrivelOfficialDoctrineLibrary library(other.bundle(), std::nullopt, {packs, support2.path()});
        EXPECT_EQ(library.notice(), notice);
        EXPECT_EQ(packs->asked, 0);
    }
}

TEST(OfficialDoctrineLibrary, PublishesInTheDocumentedOrder) {
    World w;
    w.bundle.write(fileName, valid("root"));
    auto packs = std::make_shared<FakePackResources>();
    // The constructor has already loaded the text before any slot is connected, so the recorded
    // order comes from reload() alone.
    ScrivelOfficialDoctrineLibrary library(w.bundle.bundle(), w.backupFolder(), {packs, {}});
    QStringList order;
    QObject::connect(&library, &ScrivelOfficialDoctrineLibrary::articlesChanged, [&] { order << "articles"; });
    QObject::connect(&library, &ScrivelOfficialDoctrineLibrary::sectionsChanged, [&] { order << "sections"; });
    QObject::connect(&library, &ScrivelOfficialDoctrineLibrary::selectedArticleIDChanged, [&] { order << "selected"; });
    QObject::connect(&library, &ScrivelOfficialDoctrineLibrary::fetchedAtChanged, [&] { order << "fetchedAt"; });
    QObject::connect(&library, &ScrivelOfficialDoctrineLibrary::noticeChanged, [&] { order << "notice"; });
    library.reload();
    // All five signals are expected although the second load gives the same values as the first.
    // The notice comes last, after the signals for the text and the selection.
    EXPECT_EQ(order, (QStringList{"articles", "sections", "selected", "fetchedAt", "notice"}));
}

}  // namespace
