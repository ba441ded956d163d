// The store over a temporary support folder: save round trip, start-up load and legacy
// migration, reading import and restore files with their size rules, and export.
#include "TemplateTestSupport.h"
#include "foundation/Files.h"
#include "foundation/RecoverableJSONFile.h"
#include "templates/TemplateErrorText.h"
#include "templates/TemplateLibraryError.h"
#include "templates/TemplateLibraryStore.h"
#include <QTemporaryDir>
#include <cerrno>
#include <new>

namespace qm {
namespace {

using test::folderNamed;
using test::march1;
using test::readFile;
using test::templateNamed;
using test::uuid;
using test::writeFile;

// Every test gets a new instance and so its own temporary folder. The store works in a subfolder
// of it, which leaves room beside it for import and export files that are not part of the store's
// own.
class TemplateLibraryStoreTest : public ::testing::Test {
protected:
    QString support() const { return m_dir.path() + QStringLiteral("/support"); }
    QString library() const { return support() + QStringLiteral("/TemplateLibrary.json"); }
    QString outside(const QString& name) const { return m_dir.path() + u'/' + name; }
    // Each call builds a new store over the same files, so calling it again in a test stands for a
    // restart. The clock is fixed half a second past march1(), which shows whether stored dates
    // lose their fraction, and the fixed id makes a newly created folder predictable.
    std::unique_ptr<TemplateLibraryStore> store() {
        return std::make_unique<TemplateLibraryStore>(
            support(), [] { return march1(500); }, [this] { return uuid("0F0F0F0F-0000-4000-8000-000000000000"); });
    }
    // Hidden files are listed too, so a leftover temporary file starting with a dot would break
    // the comparison. Sorting by name lets callers compare with a plain list.
    QStringList supportFiles() const { return QDir(support()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    static TemplateFolderList sample() {
        return {folderNamed(QStringLiteral("주보"), uuid("11111111-2222-4333-8444-555555555555"),
                            {templateNamed(QStringLiteral("광고"), uuid("AAAAAAAA-2222-4333-8444-555555555555"))})};
    }

    // Why the call failed, in the words the status line would use.
    template <class F> static QString failure(F body) {
        // Catches whatever is thrown, even a plain int, and turns it into text. A body that
        // finishes normally gives a marker instead, so a comparison with an expected message fails
        // rather than passing unnoticed.
        try {
            body();
        } catch (...) {
            // Has to be asked for inside the handler, since outside it there is no current
            // exception.
            return templateErrorDescription(std::current_exception());
        }
        return QStringLiteral("(no failure)");
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(TemplateLibraryStoreTest, FirstStartGivesOneUnsavedFolderAndWritesNothing) {
    const auto loaded = store()->loadAndMigrate();
    ASSERT_EQ(loaded.folders.size(), 1u);
    // The id is the one the fixture's generator returns, so the folder was made by the load and
    // not read from a file.
    EXPECT_EQ(loaded.folders[0], folderNamed(QStringLiteral("내 템플릿"), uuid("0F0F0F0F-0000-4000-8000-000000000000")));
    EXPECT_FALSE(loaded.recovered);
    // The lock file is the only trace of the load. The new folder reaches the disk only when
    // something saves it.
    EXPECT_EQ(supportFiles(), QStringList{"TemplateLibrary.json.lock"});
}

TEST_F(TemplateLibraryStoreTest, SaveReturnsWhatAReloadGives) {
    auto s = store();
    s->loadAndMigrate();
    TemplateFolderList folders = sample();
    ASSERT_FALSE(folders[0].templates.empty());
    // 09:15:30.700 should come back as 09:15:30.000, both in the returned list and after a reload.
    folders[0].templates[0].createdAt = march1(700);
    folders[0].templates[0].pasteboardItems = {StoredPasteboardItem({{QStringLiteral("public.html"), QByteArray("<b>x</b>")}})};
    const TemplateFolderList saved = s->save(folders);
    ASSERT_FALSE(saved[0].templates.empty());
    EXPECT_EQ(saved[0].templates[0].createdAt, march1());  // the fraction is gone
    EXPECT_EQ(saved[0].templates[0].pasteboardItems, folders[0].templates[0].pasteboardItems);
    // A new store has no memory of the save, so this compares the returned value with what the
    // file really holds.
    EXPECT_EQ(store()->loadAndMigrate().folders, saved);
    // No backup yet, because the first save had no earlier library to keep.
    EXPECT_EQ(supportFiles(), (QStringList{"TemplateLibrary.json", "TemplateLibrary.json.lock"}));

    // The next save keeps the previous file as the backup.
    const QByteArray first = readFile(library());
    folders[0].name = QStringLiteral("주보 2");
    s->save(folders);
    EXPECT_EQ(readFile(library() + QStringLiteral(".backup")), first);
}

TEST_F(TemplateLibraryStoreTest, UnknownKeysAreDroppedByTheNextSave) {
    writeFile(library(), R"([{"id":"11111111-2222-4333-8444-555555555555","name":"주보","colour":"blue","templates":[]}])");
    auto s = store();
    const auto loaded = s->loadAndMigrate();
    s->save(loaded.folders);
    // Compared byte for byte, which also fixes the layout: two-space indent, keys in this order,
    // non-ASCII text unescaped and no newline at the end.
    EXPECT_EQ(readFile(library()), QByteArray("[\n"
                                              "  {\n"
                                              "    \"id\": \"11111111-2222-4333-8444-555555555555\",\n"
                                              "    \"name\": \"주보\",\n"
                                              "    \"templates\": []\n"
                                              "  }\n"
                                              "]"));
}

TEST_F(TemplateLibraryStoreTest, UnreadableLibrariesNeedRecoveryAndAreNeverMigratedOver) {
    // Valid legacy data on purpose: if the load fell through to migration it would succeed and
    // write a library, and the checks below would notice.
    const QByteArray legacy = R"([{"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"a","text":"t"}])";
    struct Row {
        const char* name;
        // nullopt means the file is not created at all, which differs from a file that is empty.
        std::optional<QByteArray> library, backup;
        // The flag is true in the rows that have a backup and false in the one without.
        RecoverableJSONFileError expected;
    } rows[] = {
        {"missing beside its backup", std::nullopt, QByteArray("[]"), RecoverableJSONFileError::recoveryRequired(true)},
        {"an export envelope", QByteArray(R"({"exportedAt":"2026-03-02T00:00:00Z","folders":[],"formatVersion":4})"),
         std::nullopt, RecoverableJSONFileError::recoveryRequired(false)},
        {"an empty array", QByteArray("[]"), QByteArray("[]"), RecoverableJSONFileError::recoveryRequired(true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the row before, whose library or backup would otherwise change what this row
        // finds.
        QDir(support()).removeRecursively();
        writeFile(support() + QStringLiteral("/templates.json"), legacy);
        if (row.library) writeFile(library(), *row.library);
        if (row.backup) writeFile(library() + QStringLiteral(".backup"), *row.backup);
        try {
            store()->loadAndMigrate();
            ADD_FAILURE() << "loaded";
        } catch (const RecoverableJSONFileError& e) {
            EXPECT_EQ(e, row.expected);
        }
        // A library that was missing must still be missing after the failed load, and one that was
        // there must keep its bytes.
        EXPECT_EQ(QFileInfo::exists(library()), row.library.has_value());
        if (row.library) { EXPECT_EQ(readFile(library()), *row.library); }
        EXPECT_EQ(readFile(support() + QStringLiteral("/templates.json")), legacy);
    }
}

TEST_F(TemplateLibraryStoreTest, LegacySnippetsBecomeOneWrittenFolderAndStayInPlace) {
    // Three forms of the pasteboard key: absent, null and an empty object. The first two give a
    // template without items, the third gives one item with no types. The first id is in lower
    // case to show that case does not matter.
    const QByteArray legacy = R"([
      {"id": "aaaaaaaa-2222-4333-8444-555555555555", "name": "광고", "text": "주일 광고"},
      {"id": "BBBBBBBB-2222-4333-8444-555555555555", "name": "축도", "text": "축도문", "pasteboard": null},
      {"id": "CCCCCCCC-2222-4333-8444-555555555555", "name": "표", "text": "", "pasteboard": {}}
    ])";
    writeFile(support() + QStringLiteral("/templates.json"), legacy);
    const auto loaded = store()->loadAndMigrate();
    // The single legacy text fills both text fields, and the creation date is the fixture's clock
    // with its 500 ms removed.
    const TemplateFolderList expected{folderNamed(
        QStringLiteral("내 템플릿"), uuid("0F0F0F0F-0000-4000-8000-000000000000"),
        {SavedTemplate{uuid("AAAAAAAA-2222-4333-8444-555555555555"), "광고", "주일 광고", "주일 광고", {}, march1()},
         SavedTemplate{uuid("BBBBBBBB-2222-4333-8444-555555555555"), "축도", "축도문", "축도문", {}, march1()},
         SavedTemplate{uuid("CCCCCCCC-2222-4333-8444-555555555555"), "표", "", "", {StoredPasteboardItem()}, march1()}})};
    EXPECT_EQ(loaded.folders, expected);
    EXPECT_FALSE(loaded.recovered);
    EXPECT_EQ(TemplateLibraryStore::decodeLibrary(readFile(library())), expected);
    EXPECT_EQ(readFile(support() + QStringLiteral("/templates.json")), legacy);
    // Migration replaces no earlier library, so there is nothing to back up.
    EXPECT_FALSE(QFileInfo::exists(library() + QStringLiteral(".backup")));
    // From now on the library is what is read.
    writeFile(support() + QStringLiteral("/templates.json"), "not json");
    EXPECT_EQ(store()->loadAndMigrate().folders, expected);
}

TEST_F(TemplateLibraryStoreTest, LegacyFileThatDoesNotDecodeFailsAndWritesNothing) {
    writeFile(support() + QStringLiteral("/templates.json"), R"([{"id":"not-a-uuid","name":"x","text":"y"}])");
    // The message names the place of the bad value, here the id of the first array element.
    EXPECT_EQ(failure([&] { store()->loadAndMigrate(); }),
              QStringLiteral("템플릿 파일이 손상되었습니다. ‘[0].id’ 값의 형식이 올바르지 않습니다."));
    EXPECT_FALSE(QFileInfo::exists(library()));
}

// A file of this size whose bytes are never written (a hole), so nothing large is stored.
QString sparseFile(const QString& path, qint64 size) {
    QFile f(path);
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(size));
    return path;
}

TEST_F(TemplateLibraryStoreTest, ImportAndRestoreFilesAreCheckedBeforeTheyAreRead) {
    // 200 MiB lies between the two limits, 128 MiB for an import and 1 GiB for a restore, so the
    // same file is refused with the flag true and read with it false.
    const QString mib200 = sparseFile(outside("200.json"), qint64(200) << 20);
    EXPECT_EQ(failure([&] { TemplateLibraryStore::decode(mib200, true); }),
              QStringLiteral("불러올 파일이 128MiB 한도를 넘습니다."));
    // Without the transfer limit it is read and decoded (here: zeros, not JSON).
    EXPECT_EQ(failure([&] { TemplateLibraryStore::decode(mib200, false); }),
              QStringLiteral("템플릿 파일이 손상되었습니다. JSON 문법이 올바르지 않습니다(0바이트 위치)."));
    QFile::remove(mib200);

    // 1.5 GiB is over the larger limit too, so it is refused even with the flag false.
    const QString gib15 = sparseFile(outside("1.5g.json"), qint64(1536) << 20);
    EXPECT_EQ(failure([&] { TemplateLibraryStore::decode(gib15, false); }),
              QStringLiteral("복구할 파일이 1GiB 한도를 넘습니다."));
    QFile::remove(gib15);

    // A folder can exist under a .json name. It gets its own message, different from the one for a
    // path where nothing exists.
    QDir().mkpath(outside("folder.json"));
    EXPECT_EQ(failure([&] { TemplateLibraryStore::decode(outside("folder.json"), true); }),
              QStringLiteral("선택한 항목이 일반 파일이 아닙니다."));
    EXPECT_EQ(failure([&] { TemplateLibraryStore::decode(outside("missing.json"), true); }),
              QStringLiteral("파일이나 폴더를 찾지 못했습니다."));

    // Exactly at the limit is not over it.
    const QString atLimit = sparseFile(outside("limit.json"), TemplateLibraryStore::transferLimit);
    EXPECT_EQ(failure([&] { TemplateLibraryStore::decode(atLimit, true); }),
              QStringLiteral("템플릿 파일이 손상되었습니다. JSON 문법이 올바르지 않습니다(0바이트 위치)."));
}

TEST_F(TemplateLibraryStoreTest, ACopyOfTheLibraryFileImportsLikeAnExport) {
    auto s = store();
    s->loadAndMigrate();
    const TemplateFolderList saved = s->save(sample());
    ASSERT_TRUE(QFile::copy(library(), outside("copy.json")));
    // The library file is a bare array while an export is an object with a date around the
    // folders. Decoding accepts both and gives the same folders.
    EXPECT_EQ(TemplateLibraryStore::decode(outside("copy.json"), true), saved);
    EXPECT_EQ(s->exportLibrary(saved, outside("export.json")), TemplateLibraryStore::ExportOutcome::withinImportLimit);
    EXPECT_EQ(TemplateLibraryStore::decode(outside("export.json"), true), saved);
    EXPECT_TRUE(readFile(outside("export.json")).startsWith("{\n  \"exportedAt\": \"2026-03-01T09:15:30Z\",\n"));
    // Qt keeps the group bits in 0x0070 and the bits for others in 0x0007, so this mask covers
    // everyone but the owner.
    EXPECT_EQ(QFile::permissions(outside("export.json")) & 0x0077, 0);  // owner only
}

TEST_F(TemplateLibraryStoreTest, ExportOverTheImportLimitIsWrittenAndSaysSo) {
    // One template whose pasteboard bytes encode to more than 128 MiB of Base64.
    TemplateFolderList big = sample();
    // 101 MiB is 105,906,176 bytes, which become 141,208,236 characters of Base64, above the
    // 134,217,728 of the limit. 96 MiB would already reach it before the surrounding JSON is
    // counted.
    big[0].templates[0].pasteboardItems = {
        StoredPasteboardItem({{QStringLiteral("public.tiff"), QByteArray(101 << 20, '\x7f')}})};
    EXPECT_EQ(store()->exportLibrary(big, outside("archive.json")), TemplateLibraryStore::ExportOutcome::exceedsImportLimit);
    EXPECT_GT(QFileInfo(outside("archive.json")).size(), TemplateLibraryStore::transferLimit);
    EXPECT_EQ(failure([&] { TemplateLibraryStore::decode(outside("archive.json"), true); }),
              QStringLiteral("불러올 파일이 128MiB 한도를 넘습니다."));
}

TEST_F(TemplateLibraryStoreTest, ExportRefusesTheLibraryAndItsCompanionFiles) {
    auto s = store();
    s->loadAndMigrate();
    const TemplateFolderList saved = s->save(sample());
    // The second save creates the backup, so both files exist and can be checked for changes
    // afterwards.
    s->save({folderNamed(QStringLiteral("둘째"), uuid("22222222-2222-4333-8444-555555555555"))});
    const QByteArray libraryBytes = readFile(library()), backupBytes = readFile(library() + ".backup");
    ASSERT_TRUE(QFile::link(library(), outside("link-to-library.json")));
    ASSERT_TRUE(QFile::link(support(), outside("support-link")));
    // Besides the plain names, the targets reach the same files through a link to the file, a link
    // to the folder and a path with "..", so comparing path strings alone would not be enough. The
    // damaged copy does not exist, yet its name is refused as well.
    for (const QString& target : {library(), library() + ".lock", library() + ".backup",
                                  library() + ".damaged-0F0F0F0F-0000-4000-8000-000000000000",
                                  outside("link-to-library.json"), outside("support-link/TemplateLibrary.json"),
                                  support() + "/../support/TemplateLibrary.json.backup"}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(failure([&] { s->exportLibrary(saved, target); }),
                  QStringLiteral("사용 중인 템플릿 저장 파일이나 그 잠금·백업 파일에는 내보낼 수 없습니다. 다른 위치를 선택해 주세요."));
    }
    EXPECT_EQ(readFile(library()), libraryBytes);
    EXPECT_EQ(readFile(library() + ".backup"), backupBytes);
    EXPECT_FALSE(QFileInfo::exists(library() + ".damaged-0F0F0F0F-0000-4000-8000-000000000000"));
    // Beside them is fine, and so is the legacy file's neighbour.
    EXPECT_EQ(s->exportLibrary(saved, support() + "/TemplateLibrary-copy.json"),
              TemplateLibraryStore::ExportOutcome::withinImportLimit);
}

TEST_F(TemplateLibraryStoreTest, ExportValidatesFirstAndWritesNothingOnRefusal) {
    // An empty list breaks the same rule as in a save and gets the same message, before the target
    // file is created.
    EXPECT_EQ(failure([&] { store()->exportLibrary({}, outside("empty.json")); }),
              QStringLiteral("템플릿 라이브러리에는 폴더가 하나 이상 있어야 합니다."));
    EXPECT_FALSE(QFileInfo::exists(outside("empty.json")));
    // Export does not create missing parent folders, so the path fails as not found.
    EXPECT_EQ(failure([&] { store()->exportLibrary(sample(), outside("no-such-folder/x.json")); }),
              QStringLiteral("파일이나 폴더를 찾지 못했습니다."));
}

// A failure nothing here knows, and memory that ran out, in the status line's words.
TEST_F(TemplateLibraryStoreTest, FailuresOfNoKnownKindHaveWordsToo) {
    EXPECT_EQ(failure([] { throw 7; }), QStringLiteral("알 수 없는 오류가 발생했습니다."));
    EXPECT_EQ(failure([] { throw std::bad_alloc(); }), QStringLiteral("메모리가 부족합니다."));
}

}  // namespace
}  // namespace qm
