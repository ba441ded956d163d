// Every file step of a library write failing, or the process dying there: the library on
// disk is always a whole library (the old one until the new one is in place), a reload reads
// it, and the backup never loses the last good library.
#include "FileStepFaults.h"
#include "TemplateTestSupport.h"
#include "templates/TemplateLibraryStore.h"
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

namespace qm {
namespace {

using test::FileStepFaults;
using test::folderNamed;
using test::readFile;
using test::templateNamed;
using test::uuid;

TemplateFolderList version(int n) {
    return {folderNamed(QStringLiteral("판 %1").arg(n), uuid("11111111-2222-4333-8444-555555555555"),
                        {templateNamed(QStringLiteral("광고"), uuid("AAAAAAAA-2222-4333-8444-555555555555"),
                                       QStringLiteral("본문 %1").arg(n))})};
}

class TemplateLibraryWriteFailureTest : public ::testing::Test {
protected:
    void TearDown() override { FileStepFaults::disarm(); }
    QString support() const { return m_dir.path() + QStringLiteral("/support"); }
    QString library() const { return support() + QStringLiteral("/TemplateLibrary.json"); }
    QStringList leftovers() const {
        return QDir(support()).entryList({QStringLiteral(".*tmp*")}, QDir::Files | QDir::Hidden);
    }
    // A library saved twice: version 1 is the backup, version 2 the file.
    std::unique_ptr<TemplateLibraryStore> twoSaves() {
        QDir(support()).removeRecursively();
        auto store = std::make_unique<TemplateLibraryStore>(support());
        store->loadAndMigrate();
        store->save(version(1));
        store->save(version(2));
        return store;
    }
    QByteArray bytesOf(int n) const { return TemplateLibraryStore::encodeLibrary(version(n)); }

private:
    QTemporaryDir m_dir;
};

TEST_F(TemplateLibraryWriteFailureTest, ASaveFailingAtEachStepKeepsAWholeLibrary) {
    auto counted = twoSaves();
    const int steps = FileStepFaults::count([&] { counted->save(version(3)); });
    // Backup, then file: create, fsync, rename and the folder's fsync each.
    EXPECT_EQ(FileStepFaults::stepNames().join(u' '),
              QStringLiteral("mkostemp fsync rename fsync mkostemp fsync rename fsync"));
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        auto store = twoSaves();
        FileStepFaults::arm(failAt);
        bool threw = false;
        try {
            store->save(version(3));
        } catch (...) {
            threw = true;
        }
        const QStringList seen = FileStepFaults::stepNames();
        FileStepFaults::disarm();
        ASSERT_TRUE(threw);
        const QByteArray onDisk = readFile(library());
        const bool replaced = onDisk == bytesOf(3);
        EXPECT_TRUE(replaced || onDisk == bytesOf(2)) << seen.join(u' ').toStdString();
        // The backup holds a good earlier library whatever happened.
        const QByteArray backup = readFile(library() + QStringLiteral(".backup"));
        EXPECT_TRUE(backup == bytesOf(2) || backup == bytesOf(1)) << seen.join(u' ').toStdString();
        EXPECT_EQ(TemplateLibraryStore(support()).loadAndMigrate().folders, replaced ? version(3) : version(2));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        // The store stays usable: it refuses, or saves, but never writes over a file it has not seen.
        try {
            store->save(version(4));
            EXPECT_EQ(readFile(library()), bytesOf(4));
        } catch (const RecoverableJSONFileError& e) {
            EXPECT_EQ(e, RecoverableJSONFileError::externalModification());
            EXPECT_TRUE(replaced);
        }
    }
}

TEST_F(TemplateLibraryWriteFailureTest, ASaveDyingAtEachStepLeavesAReadableLibrary) {
    auto counted = twoSaves();
    const int steps = FileStepFaults::count([&] { counted->save(version(3)); });
    for (int stopAt = 1; stopAt <= steps; ++stopAt) {
        SCOPED_TRACE(stopAt);
        auto store = twoSaves();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileStepFaults::arm(stopAt, FileStepFaults::Mode::die);
            try {
                store->save(version(3));
            } catch (...) {
            }
            ::_exit(3);  // ran to its end: it should have died on the way
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const QByteArray onDisk = readFile(library());
        EXPECT_TRUE(onDisk == bytesOf(3) || onDisk == bytesOf(2));
        const QByteArray backup = readFile(library() + QStringLiteral(".backup"));
        EXPECT_TRUE(backup == bytesOf(2) || backup == bytesOf(1));
        const auto reloaded = TemplateLibraryStore(support()).loadAndMigrate().folders;
        EXPECT_TRUE(reloaded == version(3) || reloaded == version(2));
    }
}

TEST_F(TemplateLibraryWriteFailureTest, MigrationFailingAtEachStepLeavesTheLegacyFileAndNoLibrary) {
    const QByteArray legacy = R"([{"id":"aaaaaaaa-2222-4333-8444-555555555555","name":"광고","text":"주일 광고"}])";
    const auto prepare = [&] {
        QDir(support()).removeRecursively();
        test::writeFile(support() + QStringLiteral("/templates.json"), legacy);
    };
    prepare();
    const int steps = FileStepFaults::count([&] { TemplateLibraryStore(support()).loadAndMigrate(); });
    EXPECT_EQ(FileStepFaults::stepNames().join(u' '), QStringLiteral("mkostemp fsync rename fsync"));
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        prepare();
        FileStepFaults::arm(failAt);
        bool threw = false;
        try {
            TemplateLibraryStore(support()).loadAndMigrate();
        } catch (...) {
            threw = true;
        }
        FileStepFaults::disarm();
        EXPECT_TRUE(threw);
        EXPECT_EQ(readFile(support() + QStringLiteral("/templates.json")), legacy);
        EXPECT_TRUE(leftovers().isEmpty());
        // The next start migrates again (or reads the library that did reach the disk).
        const auto folders = TemplateLibraryStore(support()).loadAndMigrate().folders;
        ASSERT_EQ(folders.size(), 1u);
        ASSERT_EQ(folders[0].templates.size(), 1u);
        EXPECT_EQ(folders[0].templates[0].text, QStringLiteral("주일 광고"));
    }
}

TEST_F(TemplateLibraryWriteFailureTest, ARestoreFailingAtEachStepKeepsTheDamagedFile) {
    const QByteArray damaged = "[{\"id\": broken";
    const auto prepare = [&] {
        QDir(support()).removeRecursively();
        test::writeFile(library(), damaged);
        auto store = std::make_unique<TemplateLibraryStore>(support());
        EXPECT_THROW(store->loadAndMigrate(), RecoverableJSONFileError);
        return store;
    };
    auto counted = prepare();
    const int steps = FileStepFaults::count([&] { counted->file().restore(version(5)); });
    // The damaged file's copy is synced, then the new file is written.
    EXPECT_EQ(FileStepFaults::stepNames().join(u' '), QStringLiteral("fsync mkostemp fsync rename fsync"));
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        auto store = prepare();
        FileStepFaults::arm(failAt);
        bool threw = false;
        try {
            store->file().restore(version(5));
        } catch (...) {
            threw = true;
        }
        FileStepFaults::disarm();
        ASSERT_TRUE(threw);
        const QByteArray onDisk = readFile(library());
        EXPECT_TRUE(onDisk == damaged || onDisk == bytesOf(5));
        // Once the file is replaced, the damaged bytes are kept aside.
        if (onDisk != damaged) {
            const QStringList kept = QDir(support()).entryList({QStringLiteral("TemplateLibrary.json.damaged-*")}, QDir::Files);
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(readFile(support() + u'/' + kept[0]), damaged);
        }
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

}  // namespace
}  // namespace qm
