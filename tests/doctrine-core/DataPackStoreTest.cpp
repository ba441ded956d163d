// The data-pack store: installs with staging and rollback, the pointer file, loads with
// fallback, and a failure injected at every step of an install leaving the installed
// state byte for byte as it was.
#include "PackFixture.h"
#include "doctrine-core/DataPackStore.h"
#include "foundation/Files.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "TestSupport.h"

using namespace doctrine;
using namespace doctrine::test;
using Kind = DataPackError::Kind;
using Step = DataPackStore::Step;

namespace {


// Every file and folder under a root with a digest of its bytes: "the installed state".
std::map<QString, QByteArray> snapshot(const QString& root) {
    // Keys are paths relative to the root and the map is sorted, so two snapshots compare equal
    // whatever order the file system lists entries in.
    std::map<QString, QByteArray> out;
    // Hidden is needed to see staging folders, whose names start with a dot, and System to see
    // links whose target is gone. Without them a leftover could escape the comparison. Links to
    // folders are listed but not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // The link test has to come first: isDir and reading both follow a link, which would
        // record the target's state in place of the link itself.
        if (info.isSymLink()) out[path.mid(root.size())] = "link:" + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir()) out[path.mid(root.size())] = "folder";
        else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out[path.mid(root.size())] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
    }
    return out;
}

QByteArray readFile(const QString& path) {
    // The marker keeps a file that cannot be opened apart from one that is empty, and it shows up
    // readably in a failed comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders first, so a test can plant a file in a folder, or even a store
    // root, that does not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Returns the pack error that f throws, or nothing if f returns normally. An exception of another
// type is not caught and fails the test, which also checks that file errors reach the caller as
// DataPackError.
template <class F> std::optional<DataPackError> failure(F&& f) {
    try {
        f();
    } catch (const DataPackError& e) {
        return e;
    }
    return std::nullopt;
}

QStringList stagingFolders(const QString& packs) {
    // Hidden is required, as names with a leading dot would otherwise be left out and the
    // emptiness checks would pass without having looked.
    return QDir(packs).entryList({".staging-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The store root is a subfolder that does not exist at first, so a test can tell whether the store
// created it. It also leaves room beside the store for files that must stay untouched, and the
// whole folder goes when the object is destroyed.
struct Root {
    QTemporaryDir tmp;
    QString path() const { return tmp.path() + "/store"; }
    QString packs() const { return path() + "/packs"; }
    QString pointer() const { return path() + "/active-pack.json"; }
};

}  // namespace

// With each install the version that was current becomes previous. The pointer is compared byte
// for byte, which fixes the order of its keys and the absence of previous after the first install.
TEST(DataPackStore, FirstAndSecondInstallKeepBothPacksAndTheOrderOfTheirPointer) {
    Root root;
    auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    const ValidatedDataPack first = store->installValidatedPack(generatedPack("1.0.0"));
    EXPECT_EQ(first.directory, root.packs() + "/1.0.0");
    EXPECT_EQ(first.manifest.packVersion, q("1.0.0"));
    EXPECT_EQ(readFile(root.pointer()), QByteArray(R"({"current":"1.0.0"})"));
    EXPECT_EQ(readFile(root.packs() + "/1.0.0/" + kAssetPath), readFile(generatedPack("1.0.0") + "/" + kAssetPath));

    const ValidatedDataPack second = store->installValidatedPack(generatedPack("2.0.0"));
    EXPECT_EQ(second.directory, root.packs() + "/2.0.0");
    EXPECT_EQ(readFile(root.pointer()), QByteArray(R"({"current":"2.0.0","previous":"1.0.0"})"));
    // Hidden entries are included, so this also shows that no staging folder remains beside the
    // two packs.
    EXPECT_EQ(QDir(root.packs()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"1.0.0", "2.0.0"}));
    EXPECT_EQ(store->loadActiveValidatedPack().manifest.packVersion, q("2.0.0"));
}

TEST(DataPackStore, StagesInAFolderNamedByAFreshUpperCaseUUID) {
    Root root;
    QStringList staged;
    // The third argument writes the pointer and the fourth is called with each step and its path.
    // The writer here does real work, so the installs complete while the hook merely records where
    // they stage.
    auto store = std::make_shared<DataPackStore>(
        root.path(), DataPackValidator(),
        [](const QByteArray& bytes, const QString& path) { qm::files::writeAtomically(path, bytes); },
        [&](Step s, const QString& path) {
            if (s == Step::createStagingFolder) staged << path;
        });
    store->installValidatedPack(generatedPack("1.0.0"));
    store->installValidatedPack(generatedPack("2.0.0"));
    ASSERT_EQ(staged.size(), 2);
    // Groups of 8, 4, 4, 4 and 12 upper-case hexadecimal digits; a name with lower-case letters
    // fails.
    const QRegularExpression form(QStringLiteral("^.staging-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const QString& path : staged) {
        // Staging happens directly inside the packs folder, next to the place where the pack will
        // end up.
        EXPECT_EQ(QFileInfo(path).path(), root.packs());
        EXPECT_TRUE(form.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
    }
    EXPECT_NE(staged[0], staged[1]);
    EXPECT_TRUE(stagingFolders(root.packs()).isEmpty());
}

// Two refusals at different moments: a source that fails validation is turned away before the root
// is created, and a version already present is turned away without changing what is installed.
TEST(DataPackStore, RefusedSourcesLeaveTheRootUntouched) {
    Root root;
    auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    const PackCopy broken;
    broken.write("stray.txt", "undeclared");
    // The expected error carries a kind and a text, so the undeclared file has to be named, not
    // merely detected.
    EXPECT_EQ(failure([&] { store->installValidatedPack(broken.dir()); }), std::optional(DataPackError::withText(Kind::undeclaredFile, q("stray.txt"))));
    EXPECT_FALSE(QFileInfo::exists(root.path()));  // not even "packs"

    store->installValidatedPack(generatedPack("1.0.0"));
    const auto before = snapshot(root.path());
    EXPECT_EQ(failure([&] { store->installValidatedPack(generatedPack("1.0.0")); }),
              std::optional(DataPackError::withText(Kind::packAlreadyInstalled, q("1.0.0"))));
    EXPECT_EQ(snapshot(root.path()), before);
    EXPECT_TRUE(stagingFolders(root.packs()).isEmpty());
}

// A damaged pointer does not stop an install. It is read as naming no earlier pack and is then
// replaced by a proper one, so the key previous is missing.
TEST(DataPackStore, AnUnreadableOldPointerGivesNoPrevious) {
    Root root;
    writeFile(root.pointer(), "{ not json");
    auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    store->installValidatedPack(generatedPack("1.0.0"));
    EXPECT_EQ(readFile(root.pointer()), QByteArray(R"({"current":"1.0.0"})"));
}

TEST(DataPackStore, AFailedPointerWriteTakesTheNewPackAwayAgain) {
    Root root;
    auto plain = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    plain->installValidatedPack(generatedPack("1.0.0"));
    const auto before = snapshot(root.path());
    // The writer fails as on a full disk. By then the new pack already stands in its folder, so an
    // unchanged snapshot means that the install removed 2.0.0 again.
    auto failing = std::make_shared<DataPackStore>(root.path(), DataPackValidator(), [](const QByteArray&, const QString& path) {
        throw qm::files::FileError(ENOSPC, path, QStringLiteral("write failed"));
    });
    const auto error = failure([&] { failing->installValidatedPack(generatedPack("2.0.0")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::fileSystem);
    // The text is that of the original file error, and its path also shows that the writer was
    // given the pointer's own path.
    EXPECT_EQ(error->text(), QString::fromLocal8Bit(qm::files::FileError(ENOSPC, root.pointer(), QStringLiteral("write failed")).what()));
    EXPECT_EQ(snapshot(root.path()), before);
}

// The fault is injected before each file-system step of an install (and before the n-th
// copied entry); whatever fails, the pointer and every installed pack stay as they were.
TEST(DataPackStore, AFailureAtEveryInstallStepLeavesTheInstalledStateIntact) {
    // The fault strikes at the given occurrence of the step, counted from 1.
    struct Row {
        Step step;
        int occurrence;
    };
    // The third and fifth copied entries fail with part of the pack already staged, so cleaning up
    // has to cope with a half-filled folder. At moveIntoPlace the staged copy is whole, and at
    // writePointer the pack is already in its final folder and has to be taken out again.
    const Row rows[] = {{Step::createPacksFolder, 1}, {Step::createStagingFolder, 1}, {Step::copyEntry, 1}, {Step::copyEntry, 3}, {Step::copyEntry, 5}, {Step::moveIntoPlace, 1}, {Step::writePointer, 1}};
    for (const auto& row : rows) {
        // Packs step and occurrence into one number for failure messages: the last digit is the
        // occurrence, the digits before it the step.
        SCOPED_TRACE(int(row.step) * 10 + row.occurrence);
        Root root;
        // A separate store without a hook installs the first pack, so the counter below starts at
        // the second install.
        std::make_shared<DataPackStore>(root.path(), DataPackValidator())->installValidatedPack(generatedPack("1.0.0"));
        const auto before = snapshot(root.path());
        const QByteArray pointer = readFile(root.pointer());
        int seen = 0;
        auto store = std::make_shared<DataPackStore>(
            root.path(), DataPackValidator(),
            [](const QByteArray& bytes, const QString& path) { qm::files::writeAtomically(path, bytes); },
            [&](Step s, const QString& path) {
                // The counter moves only when the step matches, because && stops before ++seen
                // otherwise. With copyEntry and 3, the first two entries are copied and the third
                // call throws. Equality rather than >= makes the fault happen once, so later calls
                // of that step would go through.
                if (s == row.step && ++seen == row.occurrence) throw qm::files::FileError(EIO, path, QStringLiteral("injected"));
            });
        const auto error = failure([&] { store->installValidatedPack(generatedPack("2.0.0")); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), Kind::fileSystem);
        EXPECT_TRUE(error->text().contains("injected"));
        // The snapshot covers the pointer as well, but as a digest; comparing the bytes here shows
        // the contents when it fails.
        EXPECT_EQ(readFile(root.pointer()), pointer);
        EXPECT_EQ(snapshot(root.path()), before);
        EXPECT_EQ(store->loadActiveValidatedPack().manifest.packVersion, q("1.0.0"));
        // Nothing was left that would block installing the same version again.
        EXPECT_EQ(std::make_shared<DataPackStore>(root.path(), DataPackValidator())->installValidatedPack(generatedPack("2.0.0")).manifest.packVersion, q("2.0.0"));
    }
}

// Two faults in a row: writing the pointer fails, and then so does removing the pack that was just
// moved into place. The hook throws at removeInstalled, so the folder is still whole at that
// point.
TEST(DataPackStore, AFailedRollbackIsReportedAndLeavesOnlyTheNewFolder) {
    Root root;
    std::make_shared<DataPackStore>(root.path(), DataPackValidator())->installValidatedPack(generatedPack("1.0.0"));
    const QByteArray pointer = readFile(root.pointer());
    auto store = std::make_shared<DataPackStore>(
        root.path(), DataPackValidator(),
        [](const QByteArray&, const QString& path) { throw qm::files::FileError(EIO, path, QStringLiteral("pointer")); },
        [](Step s, const QString& path) {
            if (s == Step::removeInstalled) throw qm::files::FileError(EBUSY, path, QStringLiteral("cannot remove"));
        });
    const auto error = failure([&] { store->installValidatedPack(generatedPack("2.0.0")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::fileSystem);
    // The error tells of the failed removal, with its own prefix, and not of the pointer failure
    // that came first.
    EXPECT_EQ(error->text(), q("Activation failed and the newly installed pack could not be rolled back: ") +
                                 QString::fromLocal8Bit(qm::files::FileError(EBUSY, root.packs() + "/2.0.0", QStringLiteral("cannot remove")).what()));
    EXPECT_EQ(readFile(root.pointer()), pointer);
    // The new pack remains with its manifest although the pointer still names the old one.
    EXPECT_TRUE(QFileInfo(root.packs() + "/2.0.0/manifest.json").exists());
    EXPECT_TRUE(stagingFolders(root.packs()).isEmpty());
    // A fresh store object sees the same obstacle, since it follows from the folder on disk and
    // not from memory. The version stays blocked while that folder exists.
    EXPECT_EQ(failure([&] { std::make_shared<DataPackStore>(root.path(), DataPackValidator())->installValidatedPack(generatedPack("2.0.0")); }),
              std::optional(DataPackError::withText(Kind::packAlreadyInstalled, q("2.0.0"))));
}

// An install validates twice: the source first, then the staged copy. Both cases change the source
// between the two, using the createStagingFolder step, which comes after the first check and
// before the first entry is copied.
TEST(DataPackStore, WhatIsInstalledIsTheCopyThatPassed) {
    // The source changes after its validation: the staged copy is refused with its own failure.
    {
        Root root;
        const PackCopy source(generatedPack("1.0.0"));
        auto store = std::make_shared<DataPackStore>(
            root.path(), DataPackValidator(),
            [](const QByteArray& bytes, const QString& path) { qm::files::writeAtomically(path, bytes); },
            [&](Step s, const QString&) {
                // The replacement has the same length as the original asset, so a size check
                // cannot catch it and the checksum has to.
                if (s == Step::createStagingFolder) source.write(kAssetPath, QByteArray(source.read(kAssetPath).size(), 'x'));
            });
        EXPECT_EQ(failure([&] { store->installValidatedPack(source.dir()); }), std::optional(DataPackError::withText(Kind::checksumMismatch, kAssetPath)));
        EXPECT_TRUE(stagingFolders(root.packs()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(root.pointer()));
    }
    // A link that appears in the source is not copied (nor followed), so the copy still passes.
    {
        Root root;
        const PackCopy source(generatedPack("1.0.0"));
        auto store = std::make_shared<DataPackStore>(
            root.path(), DataPackValidator(),
            [](const QByteArray& bytes, const QString& path) { qm::files::writeAtomically(path, bytes); },
            [&](Step s, const QString&) {
                // ASSERT_EQ returns from the enclosing function, which here is the hook. A failed
                // symlink marks the test as failed, but the install itself carries on.
                if (s == Step::createStagingFolder) { ASSERT_EQ(::symlink("/etc", QFile::encodeName(source.path("etc")).constData()), 0); }
            });
        const ValidatedDataPack installed = store->installValidatedPack(source.dir());
        // lstatKind looks at the entry and not at its target, so Missing means that no link was
        // copied either.
        EXPECT_EQ(qm::files::lstatKind(installed.directory + "/etc"), qm::files::FileKind::Missing);
    }
}

// The hook receives the destination path right before the move and creates a folder with a foreign
// file there. The move has to fail rather than replace or merge: the foreign file survives, no
// manifest appears beside it, the staged copy is removed and the pointer is never written.
TEST(DataPackStore, TheMoveNeverReplacesAFolderThatAppearedMeanwhile) {
    Root root;
    auto store = std::make_shared<DataPackStore>(
        root.path(), DataPackValidator(),
        [](const QByteArray& bytes, const QString& path) { qm::files::writeAtomically(path, bytes); },
        [&](Step s, const QString& path) {
            if (s == Step::moveIntoPlace) writeFile(path + "/someone-else.txt", "theirs");
        });
    const auto error = failure([&] { store->installValidatedPack(generatedPack("1.0.0")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::fileSystem);
    EXPECT_EQ(readFile(root.packs() + "/1.0.0/someone-else.txt"), QByteArray("theirs"));
    EXPECT_FALSE(QFileInfo::exists(root.packs() + "/1.0.0/manifest.json"));
    EXPECT_TRUE(stagingFolders(root.packs()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.pointer()));
}

// What installs and pointer writes cut short before this run left, and packs the pointer no
// longer names, go with the next install; copies of the pointer also go at a load. The
// current and the previous pack, work of this run, links (never followed), files and foreign
// names stay.
TEST(DataPackStore, LeftoversOfEarlierRunsAndPacksNoLongerNamedAreRemoved) {
    Root root;
    auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    store->installValidatedPack(generatedPack("1.0.0"));
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
    // Age decides whether a staging folder or pointer copy counts as left by an earlier run. This
    // has to be called after the content is written, as creating a file renews the time of its
    // folder. AT_SYMLINK_NOFOLLOW ages a link itself and leaves its target alone.
    const auto makeOld = [&](const QString& path) {
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), lastYear, AT_SYMLINK_NOFOLLOW), 0);
    };
    // Both names have the form the store uses for staging, and neither pack is complete. They
    // differ in age, so the fresh one has to stay as work that may still be going on.
    const QString staleStaging = ".staging-0F4B6C2E-5D1A-4E8B-9C3F-7A2B1D0E9F84";
    const QString freshStaging = ".staging-A1B2C3D4-E5F6-4789-8ABC-DEF012345678";
    writeFile(root.packs() + '/' + staleStaging + "/manifest.json", "cut short");
    makeOld(root.packs() + '/' + staleStaging);
    writeFile(root.packs() + '/' + freshStaging + "/manifest.json", "being copied");
    const QString oldCopy = root.path() + "/.active-pack.json.tmp-a1b2c3", freshCopy = root.path() + "/.active-pack.json.tmp-f4e5d6";
    writeFile(oldCopy, R"({"current":"9.9.9"})");
    makeOld(oldCopy);
    writeFile(freshCopy, R"({"current":"8.8.8"})");
    writeFile(root.tmp.path() + "/elsewhere/manifest.json", "not ours");
    // The link has a version-like name, is old and is not named by the pointer, so it resembles a
    // removable pack in each of these respects. It stays because it is a link, and the file behind
    // it must stay too.
    ASSERT_EQ(::symlink(QFile::encodeName(root.tmp.path() + "/elsewhere").constData(), QFile::encodeName(root.packs() + "/0.5.0").constData()), 0);
    makeOld(root.packs() + "/0.5.0");
    writeFile(root.packs() + "/notes.txt", "mine");
    // A folder whose name does not have the form of a pack version is not the store's to delete.
    writeFile(root.packs() + "/my things!/a.txt", "mine");
    copyTree(generatedPack("1.0.0"), root.packs() + "/0.9.0");  // a pack replaced long ago

    // Loading removes the old pointer copy and spares the fresh one.
    EXPECT_EQ(store->loadActiveValidatedPack().manifest.packVersion, q("1.0.0"));
    EXPECT_FALSE(QFileInfo::exists(oldCopy));
    EXPECT_TRUE(QFileInfo::exists(freshCopy));
    // Planted again because the load has just removed it; otherwise the check after the install
    // would prove nothing about the install.
    writeFile(oldCopy, R"({"current":"9.9.9"})");
    makeOld(oldCopy);

    store->installValidatedPack(generatedPack("2.0.0"));
    QStringList packs = QDir(root.packs()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    packs.sort();
    // Two entries are gone compared with what was set up: the old staging folder and 0.9.0, which
    // the pointer names neither as current nor as previous. Both lists are sorted the same way, so
    // the order of the listing plays no part.
    QStringList expected{"0.5.0", "1.0.0", "2.0.0", freshStaging, "my things!", "notes.txt"};
    expected.sort();
    EXPECT_EQ(packs, expected);
    EXPECT_FALSE(QFileInfo::exists(oldCopy));
    EXPECT_TRUE(QFileInfo::exists(freshCopy));
    EXPECT_EQ(readFile(root.tmp.path() + "/elsewhere/manifest.json"), "not ours");
    EXPECT_EQ(readFile(root.pointer()), QByteArray(R"({"current":"2.0.0","previous":"1.0.0"})"));
    // The previous pack still serves when the current one does not pass.
    QByteArray asset = readFile(root.packs() + "/2.0.0/" + kAssetPath);
    // Flips a single bit, so the file keeps its length and differs only in content.
    asset[10] = char(asset[10] ^ 0x20);
    writeFile(root.packs() + "/2.0.0/" + kAssetPath, asset);
    EXPECT_EQ(store->loadActiveValidatedPack().directory, root.packs() + "/1.0.0");
}

// Without a pointer a load reports noActivePack, which is a different answer from a pointer whose
// packs do not pass.
TEST(DataPackStore, LoadFallsBackWithoutWriting) {
    Root root;
    auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    EXPECT_EQ(failure([&] { store->loadActiveValidatedPack(); }), std::optional(DataPackError::plain(Kind::noActivePack)));
    store->installValidatedPack(generatedPack("1.0.0"));
    store->installValidatedPack(generatedPack("2.0.0"));
    const QByteArray pointer = readFile(root.pointer());
    // The current pack is damaged: the previous one is served, and the pointer stays.
    QByteArray asset = readFile(root.packs() + "/2.0.0/" + kAssetPath);
    // One flipped bit leaves the length as it was, so the damage shows in the content alone.
    asset[10] = char(asset[10] ^ 0x20);
    writeFile(root.packs() + "/2.0.0/" + kAssetPath, asset);
    const ValidatedDataPack loaded = store->loadActiveValidatedPack();
    EXPECT_EQ(loaded.directory, root.packs() + "/1.0.0");
    // Falling back does not rewrite the pointer: 2.0.0 stays current on disk although 1.0.0 was
    // served. The repeated load below therefore goes the same way and reaches the same pack.
    EXPECT_EQ(readFile(root.pointer()), pointer);
    EXPECT_EQ(store->loadActiveValidatedPack().directory, root.packs() + "/1.0.0");
}

TEST(DataPackStore, PointerVersionsNeverLeadOutsideThePacksFolder) {
    // A row expects either a served version or a refusal; the other field stays empty.
    struct Row {
        QByteArray pointer;
        std::optional<QString> served;
        std::optional<Kind> refused;
    };
    // The path ../packs/2.0.0 would reach a sound installed pack if it were simply joined to the
    // packs folder, so falling back to 1.0.0 shows that the version's form is checked. A pointer
    // without current, or one that is not an object, gives fileSystem instead, and the previous it
    // may name is not used.
    const Row rows[] = {
        {R"({"current":"..","previous":"1.0.0"})", q("1.0.0"), std::nullopt},
        {R"({"current":"../packs/2.0.0","previous":"1.0.0"})", q("1.0.0"), std::nullopt},
        {R"({"current":"renamed","previous":null})", std::nullopt, Kind::noValidActiveOrPreviousPack},  // its manifest says 2.0.0
        {R"({"current":"."})", std::nullopt, Kind::noValidActiveOrPreviousPack},
        {R"({"previous":"1.0.0"})", std::nullopt, Kind::fileSystem},
        {R"([1])", std::nullopt, Kind::fileSystem},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pointer.toStdString());
        Root root;
        auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
        store->installValidatedPack(generatedPack("1.0.0"));
        store->installValidatedPack(generatedPack("2.0.0"));
        // A complete pack under a folder name that differs from its manifest, made for the row
        // that points to "renamed".
        copyTree(root.packs() + "/2.0.0", root.packs() + "/renamed");
        writeFile(root.pointer(), row.pointer);
        const auto error = failure([&] {
            // If the load throws, the comparison after it is skipped, and the check of refused
            // below decides. If it returns, served has to match and refused has to be empty, so
            // neither outcome can pass unnoticed.
            const ValidatedDataPack pack = store->loadActiveValidatedPack();
            EXPECT_EQ(std::optional(pack.manifest.packVersion), row.served);
        });
        EXPECT_EQ(error ? std::optional(error->kind()) : std::nullopt, row.refused);
    }
}

TEST(DataPackStore, AsyncFormsRunOnThePool) {
    Root root;
    auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    // Waits for the asynchronous install before starting the load, which needs the pointer that
    // the install writes last. Both forms are expected to give the same version and folder as the
    // direct calls.
    const ValidatedDataPack installed = qm::waitFor(store->installValidatedPackAsync(generatedPack("1.0.0")));
    EXPECT_EQ(installed.manifest.packVersion, q("1.0.0"));
    EXPECT_EQ(qm::waitFor(store->loadActiveValidatedPackAsync()).directory, root.packs() + "/1.0.0");
}

// What the store writes is the user's alone: folders 0700, files 0600, the pointer too.
TEST(DataPackStore, InstalledFilesAndFoldersArePrivate) {
    Root root;
    auto store = std::make_shared<DataPackStore>(root.path(), DataPackValidator());
    store->installValidatedPack(generatedPack("1.0.0"));
    // Returns the permission bits including setuid, setgid and sticky, so 0700 has to match
    // exactly. If lstat fails the answer is -1, which equals no expected mode.
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(root.packs()), 0700);
    EXPECT_EQ(mode(root.pointer()), 0600);
    int files = 0;
    // The iterator yields what lies below the folder but not the folder itself, which is why 1.0.0
    // is checked separately at the end.
    QDirIterator it(root.packs() + "/1.0.0", QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool folder = QFileInfo(path).isDir();
        EXPECT_EQ(mode(path), folder ? 0700 : 0600) << path.toStdString();
        if (!folder) ++files;
    }
    // Keeps the loop from passing without having looked at anything: at least two files must have
    // been checked.
    EXPECT_GT(files, 1);
    EXPECT_EQ(mode(root.packs() + "/1.0.0"), 0700);
}
