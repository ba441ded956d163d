// The installed data packs: installing, the already-installed rule, the active pack on
// disk, lookups that refuse links, removal that leaves foreign folders alone, and an
// import failing (or the process dying) at every write step with the previous pack intact.
#include "SermonTestData.h"
#include "VantorTestPack.h"
#include "foundation/Files.h"
#include "foundation/Plist.h"
#include "sermon-data/VantorPackStore.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm {
namespace {

using test::TestPack;
using Step = VantorPackStore::WriteStep;

// A staging folder held as an import that is still writing there holds it.
struct StagingHeld {
    explicit StagingHeld(const QString& folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          held(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {}
    ~StagingHeld() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
    bool held;
};

class PackStoreTest : public ::testing::Test {
protected:
    QString root() const { return m_dir.path() + "/support/VantorPacks"; }
    QUrl write(const TestPack& pack, const QString& name = "pack.quillmerepack") {
        return QUrl::fromLocalFile(pack.writeTo(m_dir.path() + "/in", name));
    }
    QStringList topLevel() const {
        QStringList out = QDir(root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        out.sort();
        return out;
    }
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }
    static QByteArray read(const std::optional<QString>& path) {
        if (!path) return {};
        QFile f(*path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static std::optional<QString> refusal(const std::function<void()>& action) {
        try {
            action();
            return std::nullopt;
        } catch (const VantorPackImportError& e) {
            return e.description();
        }
    }
    QTemporaryDir m_dir;
};

TEST_F(PackStoreTest, AnImportInstallsThePackAndItsFilesAreFound) {
    TestPack pack;
    pack.setData("HymnImages/010.jpg", test::jpegHeader(640, 480, 'x'));
    pack.rebuildManifest();
    test::TestPackStore store(root());
    EXPECT_FALSE(store.installedSummary());
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const auto summary = store.importPack(write(pack));

    EXPECT_TRUE(QUuid::fromString(summary.id).toString(QUuid::WithoutBraces).toUpper() == summary.id);
    EXPECT_EQ(summary.name, "테스트 팩");
    EXPECT_EQ(summary.fileCount, 659);
    qint64 bytes = 0;
    for (const auto& f : pack.files) bytes += f.data.size();
    EXPECT_EQ(summary.totalBytes, bytes);
    EXPECT_EQ(summary.installedAt.time().msec(), 0);
    EXPECT_GE(summary.installedAt.toSecsSinceEpoch(), before);
    EXPECT_EQ(store.installedSummary(), summary);

    EXPECT_EQ(read(store.resourceURL("HymnImages/010.jpg")), test::jpegHeader(640, 480, 'x'));
    EXPECT_EQ(read(store.resourceURL("SermonData/BibleNIV.json")), pack.file("SermonData/BibleNIV.json").data);
    EXPECT_EQ(read(store.resourceURL("HymnImagesManifest.json")), pack.file("HymnImagesManifest.json").data);
    EXPECT_FALSE(store.baseResourceURL("BibleKRV"));

    // Folders 0700, files 0600; the staging folder is gone.
    struct stat st;
    ASSERT_EQ(::stat((root() + '/' + summary.id).toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat((root() + '/' + summary.id + "/SermonData").toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat((root() + '/' + summary.id + "/HymnImages/001.jpg").toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(topLevel(), sorted({"active.plist", summary.id}));

    // A store made afterwards reads the same summary from disk, date included.
    test::TestPackStore again(root());
    EXPECT_EQ(again.installedSummary(), summary);
}

TEST_F(PackStoreTest, TheSamePackAgainAnswersTheFirstSummaryAndWritesNothing) {
    test::TestPackStore store(root(), [](const Step& s) {
        ADD_FAILURE() << "write step " << int(s.kind) << " " << s.path.toStdString();
    });
    test::TestPackStore installer(root());
    const auto first = installer.importPack(write(TestPack()));
    store.reloadFromDisk();
    const auto second = store.importPack(write(TestPack(), "again.quillmerepack"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(topLevel(), sorted({"active.plist", first.id}));

    // A pack named in the old way counts as the same pack.
    TestPack legacy;
    legacy.name = "퀼미어 팩 1";
    TestPack renamed;
    renamed.name = "반토르팩(개발용) 1.0";
    test::TestPackStore other(m_dir.path() + "/other");
    const auto old = other.importPack(write(legacy, "legacy.quillmerepack"));
    EXPECT_EQ(other.importPack(write(renamed, "renamed.quillmerepack")), old);
}

TEST_F(PackStoreTest, APackDifferingInOneImageIsANewInstallationThatReplacesTheFirst) {
    test::TestPackStore store(root());
    const auto first = store.importPack(write(TestPack()));
    TestPack changed;
    changed.setData("HymnImages/321.jpg", test::jpegHeader(800, 1100, 'z'));
    changed.rebuildManifest();
    const auto second = store.importPack(write(changed, "changed.quillmerepack"));
    EXPECT_NE(second.id, first.id);
    EXPECT_EQ(store.installedSummary(), second);
    // The replaced installation is gone with the import.
    EXPECT_EQ(topLevel(), sorted({"active.plist", second.id}));
    EXPECT_EQ(read(store.resourceURL("HymnImages/321.jpg")), test::jpegHeader(800, 1100, 'z'));

    EXPECT_TRUE(store.removePack());
    EXPECT_FALSE(store.installedSummary());
    EXPECT_EQ(topLevel(), QStringList());
    EXPECT_FALSE(store.resourceURL("HymnImages/321.jpg"));
}

// A base-resource archive for the small test pack: every row of both applications bound to
// one of two JSON objects.
plist::PlistValue baseResources(const QByteArray& krv = R"({"version":1,"translation":"개역한글"})") {
    using plist::PlistValue;
    const QByteArray other = R"({"kind":"other"})";
    std::vector<PlistValue> bindings;
    const QString p = "Resources/SermonData/", c = "ZedazeZevevidoZar_ZedazeZevevidoZar.bundle/Contents/Resources/";
    auto bind = [&](const char* app, const QString& path, const QByteArray& blob) {
        bindings.push_back(PlistValue::dictionary({{"app", app}, {"path", path}, {"sha256", test::sha256Text(blob)}}));
    };
    bind("Quillmere", p + "BibleContentQuality.json", other);
    bind("Quillmere", p + "Hymns.json", other);
    bind("Quillmere", p + "ResponsiveReadings.json", other);
    bind("Quillmere", c + "calendar-2026.json", other);
    bind("Quillmere", c + "integrity.json", other);
    bind("Quillmere", p + "BibleKRV.json", krv);
    bind("Quillmere", p + "BIBLE_MERGED_RANGE_EVIDENCE.json", other);
    bind("Quillmere", "Resources/Doctrine/official-doctrine-2025.json", other);
    bind("Foliomere", "BibleContentQuality.json", other);
    bind("Foliomere", "Hymns.json", other);
    bind("Foliomere", "ResponsiveReadings.json", other);
    bind("Foliomere", c + "calendar-2026.json", other);
    bind("Foliomere", c + "integrity.json", other);
    bind("Foliomere", "BibleKoreanRevised.json", other);
    std::vector<PlistValue> blobs{PlistValue::dictionary({{"sha256", test::sha256Text(krv)}, {"data", PlistValue::data(krv)}}),
                                  PlistValue::dictionary({{"sha256", test::sha256Text(other)}, {"data", PlistValue::data(other)}})};
    return PlistValue::dictionary({{"version", 1}, {"bindings", PlistValue::array(std::move(bindings))}, {"blobs", PlistValue::array(std::move(blobs))}});
}

TEST_F(PackStoreTest, BaseResourcesAreExtractedAndAlwaysInstallAnew) {
    TestPack pack;
    pack.baseResources = baseResources();
    test::TestPackStore store(root());
    const auto first = store.importPack(write(pack));
    EXPECT_EQ(read(store.baseResourceURL("BibleKRV")), R"({"version":1,"translation":"개역한글"})");
    EXPECT_EQ(read(store.baseResourceURL("official-doctrine-2025")), R"({"kind":"other"})");
    EXPECT_FALSE(store.baseResourceURL("BibleKoreanRevised"));  // the sibling application's row
    EXPECT_FALSE(store.baseResourceURL("../inventory"));
    // The same pack again: a new installation.
    const auto second = store.importPack(write(pack, "again.quillmerepack"));
    EXPECT_NE(second.id, first.id);
    // Any pack while the active one's "BibleKRV" resolves: a new installation too.
    const auto third = store.importPack(write(TestPack(), "plain.quillmerepack"));
    EXPECT_NE(third.id, second.id);
}

TEST_F(PackStoreTest, BaseResourcesThatFailTheArchiveChecksLeaveThePreviousPackActive) {
    test::TestPackStore store(root());
    const auto previous = store.importPack(write(TestPack()));
    TestPack pack;
    pack.baseResources = baseResources("[1]");  // a blob that is not a JSON object
    const auto text = refusal([&] { store.importPack(write(pack, "base.quillmerepack")); });
    EXPECT_EQ(text, "반토르팩 1.1의 자료 구성이 올바르지 않거나 파일이 손상되었습니다.");
    EXPECT_EQ(store.installedSummary(), previous);
    EXPECT_EQ(store.reloadFromDisk(), previous);
    EXPECT_EQ(topLevel(), sorted({"active.plist", previous.id}));
}

TEST_F(PackStoreTest, AFileAtTheStoreFolderPath) {
    test::writeFile(root(), "not a folder");
    test::TestPackStore store(root());
    const QString text = "자료 저장 폴더가 올바르지 않습니다.";
    EXPECT_EQ(refusal([&] { store.importPack(write(TestPack())); }), text);
    EXPECT_EQ(refusal([&] { store.removePack(); }), text);
    EXPECT_FALSE(store.resourceURL("HymnImages/001.jpg"));
}

TEST_F(PackStoreTest, NoStoreFolderAtAll) {
    test::TestPackStore store(root());
    EXPECT_TRUE(store.removePack());
    EXPECT_FALSE(QFileInfo::exists(root()));
    // The first import creates the folder with its missing parents.
    store.importPack(write(TestPack()));
    struct stat st;
    ASSERT_EQ(::stat(root().toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// The active pack on disk, spoiled in one way each: after a re-read no pack is active.
TEST_F(PackStoreTest, AnActivePackThatDoesNotHoldTogetherIsNotActive) {
    using plist::PlistValue;
    struct Row {
        const char* what;
        std::function<void(const QString& root, const VantorPackStore::InstalledSummary&)> spoil;
    };
    auto summaryValue = [](const VantorPackStore::InstalledSummary& s) {
        return PlistValue::dictionary({{"id", s.id}, {"name", s.name}, {"installedAt", PlistValue::date(s.installedAt)}, {"fileCount", s.fileCount}, {"totalBytes", s.totalBytes}});
    };
    auto writeActive = [](const QString& root, const PlistValue& v) {
        test::writeFile(root + "/active.plist", plist::serialize(v, plist::Format::Binary));
    };
    const std::vector<Row> rows{
        {"active.plist of 131,073 bytes",
         [](const QString& r, const auto&) {
             QFile f(r + "/active.plist");
             ASSERT_TRUE(f.open(QIODevice::Append));
             ASSERT_TRUE(f.resize(131073));
         }},
        {"an id that is not a UUID",
         [&](const QString& r, const auto& s) {
             auto copy = s;
             copy.id = "../" + s.id;
             writeActive(r, summaryValue(copy));
         }},
        {"a summary that differs from the inventory's in its date only",
         [&](const QString& r, const auto& s) {
             auto copy = s;
             copy.installedAt = s.installedAt.addSecs(1);
             writeActive(r, summaryValue(copy));
         }},
        {"an inventory listing 658 paths",
         [&](const QString& r, const auto& s) {
             QStringList paths;
             for (const auto& f : TestPack().files) paths << f.path;
             paths.removeLast();
             std::vector<PlistValue> list;
             for (const auto& p : paths) list.emplace_back(p);
             test::writeFile(r + '/' + s.id + "/inventory.plist",
                             plist::serialize(PlistValue::dictionary({{"summary", summaryValue(s)}, {"paths", PlistValue::array(list)}}),
                                              plist::Format::Binary));
         }},
        {"an inventory listing 660 paths, one of them twice",
         [&](const QString& r, const auto& s) {
             QStringList paths;
             for (const auto& f : TestPack().files) paths << f.path;
             paths << paths.front();
             std::vector<PlistValue> list;
             for (const auto& p : paths) list.emplace_back(p);
             test::writeFile(r + '/' + s.id + "/inventory.plist",
                             plist::serialize(PlistValue::dictionary({{"summary", summaryValue(s)}, {"paths", PlistValue::array(list)}}),
                                              plist::Format::Binary));
         }},
        {"active.plist that is no property list", [](const QString& r, const auto&) { test::writeFile(r + "/active.plist", "{}"); }},
        {"active.plist replaced by a link to itself's copy",
         [](const QString& r, const auto&) {
             QFile::copy(r + "/active.plist", r + "/../copy.plist");
             QFile::remove(r + "/active.plist");
             ASSERT_EQ(::symlink((r + "/../copy.plist").toUtf8().constData(), (r + "/active.plist").toUtf8().constData()), 0);
         }},
        {"the pack folder gone", [](const QString& r, const auto& s) { QDir(r + '/' + s.id).removeRecursively(); }},
    };
    for (const Row& row : rows) {
        QTemporaryDir dir;
        const QString r = dir.path() + "/VantorPacks";
        test::TestPackStore store(r);
        const auto summary = store.importPack(QUrl::fromLocalFile(TestPack().writeTo(dir.path())));
        ASSERT_EQ(store.reloadFromDisk(), summary) << row.what;
        row.spoil(r, summary);
        EXPECT_EQ(store.reloadFromDisk(), std::nullopt) << row.what;
        EXPECT_EQ(store.installedSummary(), std::nullopt) << row.what;
        EXPECT_EQ(test::TestPackStore(r).installedSummary(), std::nullopt) << row.what;
    }
}

TEST_F(PackStoreTest, LookupsAnswerOnlyThePacksOwnPathsAndNeverFollowALink) {
    test::TestPackStore store(root());
    const auto summary = store.importPack(write(TestPack()));
    const QString folder = root() + '/' + summary.id;
    for (const char* path : {"SermonData/BibleKRV.json", "../active.plist", "SermonData/../inventory.plist", "inventory.plist",
                             "/etc/passwd", "HymnImages/646.jpg", "hymnimages/001.jpg", ""})
        EXPECT_FALSE(store.resourceURL(path)) << path;
    EXPECT_EQ(store.resourceURL("HymnImages/001.jpg"), folder + "/HymnImages/001.jpg");

    // A file swapped for a link, a folder swapped for a link, the pack folder swapped for a
    // link to a copy of itself: none.
    ASSERT_TRUE(QFile::remove(folder + "/HymnImages/002.jpg"));
    ASSERT_EQ(::symlink((folder + "/HymnImages/001.jpg").toUtf8().constData(), (folder + "/HymnImages/002.jpg").toUtf8().constData()), 0);
    EXPECT_FALSE(store.resourceURL("HymnImages/002.jpg"));
    ASSERT_TRUE(QDir().rename(folder + "/SermonData", folder + "/SermonData.real"));
    ASSERT_EQ(::symlink((folder + "/SermonData.real").toUtf8().constData(), (folder + "/SermonData").toUtf8().constData()), 0);
    EXPECT_FALSE(store.resourceURL("SermonData/BibleNIV.json"));
    ASSERT_TRUE(QDir().rename(folder, m_dir.path() + "/copy"));
    ASSERT_EQ(::symlink((m_dir.path() + "/copy").toUtf8().constData(), folder.toUtf8().constData()), 0);
    EXPECT_FALSE(store.resourceURL("HymnImages/001.jpg"));
    EXPECT_FALSE(store.resourceURL("HymnImagesManifest.json"));
}

TEST_F(PackStoreTest, RemovalLeavesStagingAndForeignFoldersAlone) {
    test::TestPackStore store(root());
    const auto summary = store.importPack(write(TestPack()));
    // An interrupted import's staging folder, a folder named by a UUID whose inventory names
    // another id, a foreign folder and a file.
    const QString staging = ".import-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QDir(root()).mkpath(staging + "/SermonData");
    QDir(root()).mkpath(stranger);
    QFile::copy(root() + '/' + summary.id + "/inventory.plist", root() + '/' + stranger + "/inventory.plist");
    QDir(root()).mkpath("Notes");
    test::writeFile(root() + "/readme.txt", "mine");
    // A link named by a UUID pointing at a real installation elsewhere is not followed.
    QDir().mkpath(m_dir.path() + "/elsewhere");
    const QString linked = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    ASSERT_EQ(::symlink((m_dir.path() + "/elsewhere").toUtf8().constData(), (root() + '/' + linked).toUtf8().constData()), 0);

    EXPECT_TRUE(store.removePack());
    QStringList expected{staging, stranger, "Notes", "readme.txt", linked};
    expected.sort();
    EXPECT_EQ(topLevel(), expected);
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/elsewhere"));
}

// An import clears what earlier imports left: the installation it replaced and staging
// folders of imports cut short. A staging folder another import is still filling (it holds
// it), foreign folders, a folder whose inventory names another id and links stay; no link is
// followed.
TEST_F(PackStoreTest, AnImportRemovesTheInstallationItReplacedAndStaleStagingFolders) {
    test::TestPackStore store(root());
    const auto first = store.importPack(write(TestPack()));
    auto uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    const QString stale = ".import-" + uuid(), fresh = ".import-" + uuid(), stranger = uuid(), linked = uuid();
    QDir(root()).mkpath(stale + "/SermonData");
    test::writeFile(root() + '/' + stale + "/SermonData/Bible.json", "cut short");
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(root() + '/' + stale).constData(), lastYear, 0), 0);
    QDir(root()).mkpath(fresh);
    const StagingHeld another(root() + '/' + fresh);  // an import still writing there
    ASSERT_TRUE(another.held);
    QDir(root()).mkpath(stranger);
    QFile::copy(root() + '/' + first.id + "/inventory.plist", root() + '/' + stranger + "/inventory.plist");
    QDir(root()).mkpath("Notes");
    QDir().mkpath(m_dir.path() + "/elsewhere");
    QFile::copy(root() + '/' + first.id + "/inventory.plist", m_dir.path() + "/elsewhere/inventory.plist");
    ASSERT_EQ(::symlink((m_dir.path() + "/elsewhere").toUtf8().constData(), (root() + '/' + linked).toUtf8().constData()), 0);

    TestPack changed;
    changed.setData("HymnImages/321.jpg", test::jpegHeader(800, 1100, 'z'));
    changed.rebuildManifest();
    const auto second = store.importPack(write(changed, "changed.quillmerepack"));
    QStringList expected{"active.plist", second.id, fresh, stranger, "Notes", linked};
    expected.sort();
    EXPECT_EQ(topLevel(), expected);
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/elsewhere/inventory.plist"));
    EXPECT_EQ(test::TestPackStore(root()).installedSummary(), second);
    EXPECT_EQ(read(store.resourceURL("HymnImages/321.jpg")), test::jpegHeader(800, 1100, 'z'));
}

// Writes of active.plist cut short before this run leave copies of it: opening the store and
// every import remove them. A copy being written now and a link are left alone.
TEST_F(PackStoreTest, TemporariesOfTheActiveFileAreRemovedAtOpeningAndAfterAnImport) {
    const auto first = test::TestPackStore(root()).importPack(write(TestPack()));
    const QString old = ".active.plist.tmp-a1b2c3", fresh = ".active.plist.tmp-f4e5d6", link = ".active.plist.tmp-l7n8k9";
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
    const auto leaveOld = [&](const QString& name) {
        test::writeFile(root() + '/' + name, "cut short");
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(root() + '/' + name).constData(), lastYear, 0), 0);
    };
    leaveOld(old);
    test::writeFile(root() + '/' + fresh, "being written");
    test::writeFile(m_dir.path() + "/elsewhere", "kept");
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_dir.path() + "/elsewhere").constData(), lastYear, 0), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(m_dir.path() + "/elsewhere").constData(), QFile::encodeName(root() + '/' + link).constData()), 0);

    test::TestPackStore store(root());
    EXPECT_EQ(store.installedSummary(), first);
    EXPECT_EQ(topLevel(), sorted({"active.plist", first.id, fresh, link}));

    leaveOld(old);
    TestPack changed;
    changed.setData("HymnImages/321.jpg", test::jpegHeader(800, 1100, 'z'));
    changed.rebuildManifest();
    const auto second = store.importPack(write(changed, "changed.quillmerepack"));
    EXPECT_EQ(topLevel(), sorted({"active.plist", second.id, fresh, link}));
    EXPECT_EQ(read(m_dir.path() + "/elsewhere"), "kept");
}

TEST_F(PackStoreTest, APackFolderThatCannotBeDeleted) {
    bool failDeletion = false;
    test::TestPackStore store(root(), [&](const Step& s) {
        if (failDeletion && s.kind == Step::Kind::deleteFolder) throw files::FileError(EACCES, s.path, "test");
    });
    const auto summary = store.importPack(write(TestPack()));
    failDeletion = true;
    EXPECT_FALSE(store.removePack());
    EXPECT_FALSE(store.installedSummary());
    EXPECT_FALSE(QFileInfo::exists(root() + "/active.plist"));
    EXPECT_EQ(topLevel(), QStringList({summary.id}));
}

TEST_F(PackStoreTest, ActivePlistThatCannotBeDeletedKeepsThePack) {
    test::TestPackStore store(root(), [&](const Step& s) {
        if (s.kind == Step::Kind::deleteActive) throw files::FileError(EROFS, s.path, "test");
    });
    const auto summary = store.importPack(write(TestPack()));
    EXPECT_EQ(refusal([&] { store.removePack(); }), "설치 정보를 삭제하지 못했습니다. 읽기 전용 저장소입니다.");
    EXPECT_EQ(store.installedSummary(), summary);
    EXPECT_TRUE(store.resourceURL("HymnImages/001.jpg"));
}

// What every write step of an import reports when it fails: the sentence of the step and the
// reason, in Korean, with no path.
TEST_F(PackStoreTest, FailedStepsAreReportedInKorean) {
    struct Row {
        Step::Kind kind;
        int error;
        QString text;
    };
    const std::vector<Row> rows{
        {Step::Kind::createRoot, EACCES, "자료 저장 폴더를 만들지 못했습니다. 접근 권한이 없습니다."},
        {Step::Kind::createFolder, ENOSPC, "가져올 자료를 담을 폴더를 만들지 못했습니다. 저장 공간이 부족합니다."},
        {Step::Kind::writeFile, ENOSPC, "자료 파일을 저장하지 못했습니다. 저장 공간이 부족합니다."},
        {Step::Kind::moveIntoPlace, EXDEV, "설치 폴더를 옮기지 못했습니다. 서로 다른 저장 장치 사이에서는 옮길 수 없습니다."},
        {Step::Kind::writeActive, EIO, "설치 정보를 저장하지 못했습니다. 저장 장치에서 입출력 오류가 났습니다."},
        {Step::Kind::writeActive, 1234, "설치 정보를 저장하지 못했습니다. 시스템 오류가 발생했습니다(오류 번호 1234)."},
    };
    for (const Row& row : rows) {
        QTemporaryDir dir;
        test::TestPackStore store(dir.path() + "/VantorPacks", [&](const Step& s) {
            if (s.kind == row.kind) throw files::FileError(row.error, s.path, "test");
        });
        EXPECT_EQ(refusal([&] { store.importPack(QUrl::fromLocalFile(TestPack().writeTo(dir.path()))); }), row.text);
    }
}

// The store's state after an import was stopped at one write step: the previous pack is
// active, its files are whole, and nothing of the new pack is left.
// An interrupted import may leave its staging folder or, stopped after the move, a complete
// installation that is not active; neither counts as the active pack.
void expectPreviousPackIntact(const QString& root, const VantorPackStore::InstalledSummary& previous,
                              const TestPack& previousPack, bool interrupted) {
    test::TestPackStore store(root);
    ASSERT_EQ(store.installedSummary(), previous);
    for (const char* path : {"SermonData/Bible.json", "SermonData/CorwellSermons.json", "HymnImagesManifest.json", "HymnImages/645.jpg"}) {
        QFile f(store.resourceURL(path).value_or(QString()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
        EXPECT_EQ(f.readAll(), const_cast<TestPack&>(previousPack).file(path).data) << path;
    }
    for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name == "active.plist" || name == previous.id) continue;
        if (interrupted && (name.startsWith(".import-") || !QUuid::fromString(name).isNull())) continue;
        ADD_FAILURE() << "left behind: " << name.toStdString();
    }
}

TEST_F(PackStoreTest, AnImportFailingAtEachWriteStepLeavesThePreviousPackIntact) {
    TestPack previousPack;
    previousPack.name = "이전 팩";
    test::TestPackStore first(root());
    const auto previous = first.importPack(write(previousPack, "previous.quillmerepack"));

    TestPack next;
    next.baseResources = baseResources();
    const QUrl nextUrl = write(next, "next.quillmerepack");

    // Count the steps of a full import (into a scratch store).
    std::vector<Step> steps;
    {
        QTemporaryDir scratch;
        test::TestPackStore counter(scratch.path() + "/VantorPacks", [&](const Step& s) { steps.push_back(s); });
        counter.importPack(nextUrl);
    }
    ASSERT_GT(steps.size(), 660u);
    EXPECT_EQ(steps.front().kind, Step::Kind::createRoot);
    EXPECT_EQ(steps.back().kind, Step::Kind::writeActive);

    // Every kind of step, and files at the start, middle and end (they share one code path).
    // Step 0 of the count creates the store folder, which exists here, so the numbers match.
    std::vector<size_t> failAt{1, 2, 3, 4, 5, 16, 17, 18, 300, 662, 663, 664, 665, 666};
    ASSERT_EQ(steps.size(), 667u);
    for (const size_t at : failAt) {
        size_t seen = 0;
        test::TestPackStore store(root(), [&](const Step& s) {
            if (++seen == at) throw files::FileError(ENOSPC, s.path, "test");
        });
        ASSERT_TRUE(refusal([&] { store.importPack(nextUrl); })) << "step " << at;
        ASSERT_EQ(store.installedSummary(), previous) << "step " << at;
        expectPreviousPackIntact(root(), previous, previousPack, false);
        if (HasFailure()) FAIL() << "at step " << at << " (" << steps[at].path.toStdString() << ")";
    }
}

TEST_F(PackStoreTest, AnImportKilledAtAWriteStepLeavesThePreviousPackActive) {
    TestPack previousPack;
    previousPack.name = "이전 팩";
    test::TestPackStore first(root());
    const auto previous = first.importPack(write(previousPack, "previous.quillmerepack"));
    TestPack next;
    const QUrl nextUrl = write(next, "next.quillmerepack");

    // Each kind of step, and the first, a middle and the last file written.
    for (const size_t stopAt : {size_t(1), size_t(3), size_t(4), size_t(330), size_t(662), size_t(663), size_t(664), size_t(665)}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            size_t seen = 0;
            test::TestPackStore store(root(), [&](const Step&) {
                if (++seen == stopAt) ::_exit(0);  // the process dies here, nothing cleaned up
            });
            try {
                store.importPack(nextUrl);
            } catch (...) {
            }
            ::_exit(3);  // the import ran to its end: stopAt was beyond its steps
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3) continue;
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // An interrupted staging folder may remain; it never counts as an installation.
        expectPreviousPackIntact(root(), previous, previousPack, true);
        if (HasFailure()) FAIL() << "stopped at step " << stopAt;
    }
    // The last step (the atomic write of active.plist) completed in a run that was not
    // stopped: the new pack is active and whole.
    test::TestPackStore store(root());
    const auto installed = store.importPack(nextUrl);
    EXPECT_EQ(test::TestPackStore(root()).installedSummary(), installed);
}

// The start after a crash: whatever step an import was killed at, the next start's clean-up
// leaves one whole installation, the active one, and nothing else.
TEST_F(PackStoreTest, AfterAnImportKilledAtAnyStepTheNextStartKeepsOnlyTheActiveInstallation) {
    TestPack previousPack;
    previousPack.name = "이전 팩";
    const QUrl previousUrl = write(previousPack, "previous.quillmerepack");
    TestPack next;
    const QUrl nextUrl = write(next, "next.quillmerepack");
    // Each kind of step, files at the start, middle and end, the write of active.plist and the
    // deletion of the replaced installation that follows it.
    for (const size_t stopAt : {size_t(1), size_t(3), size_t(4), size_t(330), size_t(662), size_t(663), size_t(664),
                                size_t(665), size_t(666)}) {
        QDir(root()).removeRecursively();
        const auto previous = test::TestPackStore(root()).importPack(previousUrl);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            size_t seen = 0;
            test::TestPackStore store(root(), [&](const Step&) {
                if (++seen == stopAt) ::_exit(0);  // killed here: nothing cleaned up
            });
            try {
                store.importPack(nextUrl);
            } catch (...) {
            }
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the import ended before step " << stopAt;
        // The next start, right away.
        test::TestPackStore restarted(root());
        const auto active = restarted.installedSummary();
        ASSERT_TRUE(active) << "step " << stopAt;
        EXPECT_TRUE(active->id == previous.id || active->name == next.name) << "step " << stopAt;
        EXPECT_EQ(restarted.removeLeftovers(), QStringList()) << "step " << stopAt;
        EXPECT_EQ(topLevel(), sorted({"active.plist", active->id})) << "step " << stopAt;
        EXPECT_EQ(read(restarted.resourceURL("HymnImages/645.jpg")),
                  (active->id == previous.id ? previousPack : next).file("HymnImages/645.jpg").data)
            << "step " << stopAt;
    }
}

// What deletions cut short leave (a folder renamed for deletion, an installation that lost its
// inventory and part of its files) goes at the next start with staging folders nobody holds; a
// staging folder an import still holds, folders that are not ours, a folder whose inventory
// names another id and links stay.
TEST_F(PackStoreTest, TheNextStartRemovesWhatCutShortDeletionsLeftAndKeepsForeignFolders) {
    test::TestPackStore store(root());
    const auto active = store.importPack(write(TestPack()));
    auto uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    const QString partial = uuid(), removing = ".remove-" + uuid(), stale = ".import-" + uuid(), fresh = ".import-" + uuid(),
                  foreign = uuid(), stranger = uuid(), linked = uuid();
    QDir(root()).mkpath(partial + "/HymnImages");
    test::writeFile(root() + '/' + partial + "/HymnImages/001.jpg", test::jpegHeader(10, 10));
    QDir(root()).mkpath(removing + "/SermonData");
    test::writeFile(root() + '/' + removing + "/SermonData/Bible.json", "half gone");
    QDir(root()).mkpath(stale + "/SermonData");
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(root() + '/' + stale).constData(), lastYear, 0), 0);
    QDir(root()).mkpath(fresh);
    const StagingHeld another(root() + '/' + fresh);  // an import still writing there
    ASSERT_TRUE(another.held);
    QDir(root()).mkpath(foreign + "/HymnImages");
    test::writeFile(root() + '/' + foreign + "/메모.txt", "mine");
    QDir(root()).mkpath(stranger);
    QFile::copy(root() + '/' + active.id + "/inventory.plist", root() + '/' + stranger + "/inventory.plist");
    QDir(root()).mkpath("Notes");
    QDir().mkpath(m_dir.path() + "/elsewhere/HymnImages");
    ASSERT_EQ(::symlink((m_dir.path() + "/elsewhere").toUtf8().constData(), (root() + '/' + linked).toUtf8().constData()), 0);

    EXPECT_EQ(test::TestPackStore(root()).removeLeftovers(), QStringList());
    EXPECT_EQ(topLevel(), sorted({"active.plist", active.id, fresh, foreign, stranger, "Notes", linked}));
    EXPECT_TRUE(QFileInfo::exists(m_dir.path() + "/elsewhere/HymnImages"));
    EXPECT_EQ(test::TestPackStore(root()).installedSummary(), active);
}

// Without any active record (a first import or a removal cut short) no installation is in use
// and every one goes; with a record that does not read, whole installations stay (one of them
// may be the user's pack), and only what deletions left goes.
TEST_F(PackStoreTest, WhichInstallationsTheNextStartRemovesWithoutAReadableActiveRecord) {
    auto uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    for (const bool damagedRecord : {false, true}) {
        QDir(root()).removeRecursively();
        const auto installed = test::TestPackStore(root()).importPack(write(TestPack()));
        const QString partial = uuid();
        QDir(root()).mkpath(partial + "/HymnImages");
        ASSERT_TRUE(QFile::remove(root() + "/active.plist"));
        if (damagedRecord) test::writeFile(root() + "/active.plist", "not a record");
        test::TestPackStore restarted(root());
        EXPECT_FALSE(restarted.installedSummary());
        EXPECT_EQ(restarted.removeLeftovers(), QStringList());
        if (damagedRecord)
            EXPECT_EQ(topLevel(), sorted({"active.plist", installed.id}));
        else
            EXPECT_EQ(topLevel(), QStringList());
    }
}

}  // namespace
}  // namespace qm
