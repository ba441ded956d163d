// The base-resource archive: extraction with its checks, the stand-alone archive file, its
// installer and the "active" pointer.
#include "suite-ui/VantorBaseResourcePack.h"
#include "foundation/Files.h"
#include "foundation/Plist.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

using plist::PlistValue;

// toHex gives lower-case digits, and that is the only spelling the pack accepts; the "digest in
// upper case" row below relies on it.
QString sha(const QByteArray& d) { return QString::fromLatin1(QCryptographicHash::hash(d, QCryptographicHash::Sha256).toHex()); }

// Path prefixes used in the rows: P belongs to the first application only, while both applications
// use C.
const QString P = "Resources/SermonData/", C = "ZedazeZevevidoZar_ZedazeZevevidoZar.bundle/Contents/Resources/";

// Every row of both applications: (application, path, content). The hymn file of both
// applications has one content, so one blob serves both.
std::vector<std::tuple<QString, QString, QByteArray>> rows() {
    // The order matters, since later tests address rows by index: bindings 0 and 8 share one
    // content, and binding 13, the last, is the only one for its file. The contents are small but
    // distinct wherever two files must be told apart, such as the two ResponsiveReadings files.
    return {
        {"Quillmere", P + "BibleContentQuality.json", R"({"q":1})"},
        {"Quillmere", P + "Hymns.json", R"({"hymns":[]})"},
        {"Quillmere", P + "ResponsiveReadings.json", R"({"r":1})"},
        {"Quillmere", C + "calendar-2026.json", R"({"c":1})"},
        {"Quillmere", C + "integrity.json", R"({"i":1})"},
        {"Quillmere", P + "BibleKRV.json", R"({"krv":1})"},
        {"Quillmere", P + "BIBLE_MERGED_RANGE_EVIDENCE.json", R"({"e":1})"},
        {"Quillmere", "Resources/Doctrine/official-doctrine-2025.json", R"({"d":1})"},
        {"Foliomere", "BibleContentQuality.json", R"({"q":1})"},
        {"Foliomere", "Hymns.json", R"({"hymns":[]})"},
        {"Foliomere", "ResponsiveReadings.json", R"({"r":2})"},
        {"Foliomere", C + "calendar-2026.json", R"({"c":1})"},
        {"Foliomere", C + "integrity.json", R"({"i":1})"},
        {"Foliomere", "BibleKoreanRevised.json", R"({"kr":1})"},
    };
}

// Builds a pack that passes every check, which the tests then damage in one place. The 14 rows
// give 14 bindings but only 10 blobs, because four files of the second application repeat a
// content of the first.
VantorBaseResourcePack validPack() {
    VantorBaseResourcePack pack;
    pack.version = 1;
    std::vector<QByteArray> contents;
    for (const auto& [app, path, data] : rows()) {
        pack.bindings.push_back({app, path, sha(data)});
        // Contents are kept in the order of first appearance, not sorted, so blob 0 is always the
        // content of row 0. The mutations below count on that when they replace blobs[0] and then
        // correct bindings 0 and 8.
        if (std::find(contents.begin(), contents.end(), data) == contents.end()) contents.push_back(data);
    }
    for (const QByteArray& d : contents) pack.blobs.push_back({sha(d), d});
    return pack;
}

// Writes out whatever the pack holds without checking it, so that damaged packs can be put into an
// archive as well. Blob contents become plist data, while digests stay strings.
PlistValue value(const VantorBaseResourcePack& pack) {
    std::vector<PlistValue> bindings, blobs;
    for (const auto& b : pack.bindings) bindings.push_back(PlistValue::dictionary({{"app", b.app}, {"path", b.path}, {"sha256", b.sha256}}));
    for (const auto& b : pack.blobs) blobs.push_back(PlistValue::dictionary({{"sha256", b.sha256}, {"data", PlistValue::data(b.data)}}));
    return PlistValue::dictionary({{"version", pack.version}, {"bindings", PlistValue::array(bindings)}, {"blobs", PlistValue::array(blobs)}});
}

// The archive has its own format and version around the pack's version field. The version
// parameter changes only the outer one; the inner one comes from pack.version.
QString writeArchive(const QString& path, const VantorBaseResourcePack& pack, const QString& format = "kr.quillmere.vantorpack",
                     int64_t version = 1) {
    // The file is closed when f goes out of scope, so its content is complete by the time the
    // caller uses the returned path. An empty path means the file could not be opened.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write(plist::serialize(PlistValue::dictionary({{"format", format}, {"version", version}, {"baseResources", value(pack)}}),
                             plist::Format::Binary));
    return path;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a missing file
// shows up in the comparisons as a wrong content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(VantorBaseResourcePack, ExtractsEachApplicationsFiles) {
    QTemporaryDir dir;
    const VantorBaseResourcePack pack = validPack();
    EXPECT_EQ(pack.blobs.size(), 10u);
    // The enumerator scrivel selects the bindings whose app string is "Quillmere", as the file
    // list below confirms. The target folder must not exist yet: write creates it.
    pack.write(VantorBaseResourceApp::scrivel, dir.path() + "/q");
    pack.write(VantorBaseResourceApp::foliomere, dir.path() + "/f");
    // Files land directly in the folder under their last path component, so
    // "Resources/SermonData/Hymns.json" becomes "Hymns.json". Entries of type QDir::Files are all
    // that is listed.
    QStringList q = QDir(dir.path() + "/q").entryList(QDir::Files), f = QDir(dir.path() + "/f").entryList(QDir::Files);
    // Sorted again because the default order of entryList ignores case differently from the plain
    // comparison used here, which puts "BIBLE_…" before "BibleContentQuality" and upper case
    // before lower case.
    q.sort();
    f.sort();
    EXPECT_EQ(q, QStringList({"BIBLE_MERGED_RANGE_EVIDENCE.json", "BibleContentQuality.json", "BibleKRV.json", "Hymns.json",
                              "ResponsiveReadings.json", "calendar-2026.json", "integrity.json", "official-doctrine-2025.json"}));
    EXPECT_EQ(f, QStringList({"BibleContentQuality.json", "BibleKoreanRevised.json", "Hymns.json", "ResponsiveReadings.json",
                              "calendar-2026.json", "integrity.json"}));
    EXPECT_EQ(readAll(dir.path() + "/q/Hymns.json"), R"({"hymns":[]})");
    EXPECT_EQ(readAll(dir.path() + "/f/Hymns.json"), R"({"hymns":[]})");
    // Both applications have a file of this name with different contents, so this shows that the
    // digest of the binding, and not the file name, picks the blob.
    EXPECT_EQ(readAll(dir.path() + "/f/ResponsiveReadings.json"), R"({"r":2})");
    // Extracting into a folder that exists: the system's error.
    try {
        // The pack itself is valid, so the existing folder is the only obstacle. It is reported as
        // a file error with its errno, not as an ImportError, which is kept for faults in the
        // pack.
        pack.write(VantorBaseResourceApp::scrivel, dir.path() + "/q");
        FAIL() << "no error";
    } catch (const files::FileError& e) {
        EXPECT_EQ(e.errnoValue(), EEXIST);
    }
}

TEST(VantorBaseResourcePack, EveryCheckBeforeAnythingIsWritten) {
    // Builds a valid JSON object of exactly the given size, so that a limit can be tested to the
    // byte. The opening takes 6 bytes and the ending 2: for 16777216 bytes, 16777208 letters go
    // between them. The size must be at least 8.
    auto bigObject = [](qsizetype size) {
        QByteArray b = "{\"a\":\"";
        b.append(size - b.size() - 2, 'x');
        return b + "\"}";
    };
    struct Row {
        const char* what;
        // Changes a fresh valid pack in place.
        std::function<void(VantorBaseResourcePack&)> mutate;
        bool passes;
    };
    // A row that replaces blob 0 also stores the new digest in bindings 0 and 8, the two that use
    // it; otherwise the pack would fail for a dangling digest before its content mattered. The two
    // 16 MiB rows mark the limit: 16777216 bytes pass and 16777217 do not.
    const std::vector<Row> table{
        {"version 2", [](auto& p) { p.version = 2; }, false},
        {"the sibling's Bible binding missing, extracting for this application",
         [](auto& p) { p.bindings.pop_back(); p.blobs.erase(std::find_if(p.blobs.begin(), p.blobs.end(), [](auto& b) { return b.data == R"({"kr":1})"; })); }, false},
        {"a binding given twice instead of another", [](auto& p) { p.bindings[1] = p.bindings[0]; }, false},
        {"a path of another application", [](auto& p) { p.bindings[13].app = "Quillmere"; }, false},
        {"15 blobs", [](auto& p) { for (int i = 0; i < 5; ++i) p.blobs.push_back({sha(QByteArray::number(i)), QByteArray::number(i)}); }, false},
        {"no blob", [](auto& p) { p.blobs.clear(); }, false},
        {"a blob no binding uses", [](auto& p) { p.blobs.push_back({sha("{}"), "{}"}); }, false},
        {"two blobs with the same digest", [](auto& p) { p.blobs.push_back(p.blobs[0]); }, false},
        {"a digest in upper case", [](auto& p) { p.blobs[0].sha256 = p.blobs[0].sha256.toUpper(); }, false},
        {"a wrong digest", [](auto& p) { p.blobs[0].sha256 = sha("x"); }, false},
        {"a blob that is a JSON array",
         [](auto& p) { const QByteArray a = "[1]"; p.blobs[0] = {sha(a), a}; p.bindings[0].sha256 = sha(a); p.bindings[8].sha256 = sha(a); }, false},
        {"a blob that is no JSON",
         [](auto& p) { const QByteArray a = "{"; p.blobs[0] = {sha(a), a}; p.bindings[0].sha256 = sha(a); p.bindings[8].sha256 = sha(a); }, false},
        {"an empty blob",
         [](auto& p) { const QByteArray a; p.blobs[0] = {sha(a), a}; p.bindings[0].sha256 = sha(a); p.bindings[8].sha256 = sha(a); }, false},
        {"a blob of 16 MiB",
         [&](auto& p) { const QByteArray a = bigObject(16777216); p.blobs[0] = {sha(a), a}; p.bindings[0].sha256 = sha(a); p.bindings[8].sha256 = sha(a); }, true},
        {"a blob of 16 MiB and one byte",
         [&](auto& p) { const QByteArray a = bigObject(16777217); p.blobs[0] = {sha(a), a}; p.bindings[0].sha256 = sha(a); p.bindings[8].sha256 = sha(a); }, false},
        {"blobs summing to 48 MiB and one byte",
         [&](auto& p) {
             // Three blobs of 16 MiB (minus what the other seven hold) and one byte over.
             qsizetype others = 0;
             for (size_t i = 3; i < p.blobs.size(); ++i) others += p.blobs[i].data.size();
             const QByteArray a = bigObject(16777216), b = bigObject(16777216), c = bigObject(16777216 - others + 1);
             const QByteArray* big[3] = {&a, &b, &c};
             for (int i = 0; i < 3; ++i) {
                 // The old digest has to be saved before the blob is overwritten, as it is the
                 // only way to find the bindings that use the blob: two for blob 0 and two for
                 // blob 1, but one for blob 2.
                 const QString old = p.blobs[i].sha256;
                 p.blobs[i] = {sha(*big[i]), *big[i]};
                 for (auto& binding : p.bindings)
                     if (binding.sha256 == old) binding.sha256 = p.blobs[i].sha256;
             }
         },
         false},
    };
    for (const Row& row : table) {
        QTemporaryDir dir;
        // Each row starts from a new pack and a new temporary folder, so no mutation or leftover
        // file carries over to the next row.
        VantorBaseResourcePack pack = validPack();
        row.mutate(pack);
        const QString folder = dir.path() + "/out";
        if (row.passes) {
            EXPECT_NO_THROW(pack.write(VantorBaseResourceApp::scrivel, folder)) << row.what;
        } else {
            EXPECT_THROW(pack.write(VantorBaseResourceApp::scrivel, folder), VantorBaseResourcePack::ImportError) << row.what;
            // The folder itself must be missing, not merely empty: all checks run before write
            // creates anything, so a rejected pack leaves nothing to clean up.
            EXPECT_FALSE(QFileInfo::exists(folder)) << row.what;
        }
    }
    // The description is one fixed text, the same for every cause, so a caller cannot learn from
    // it which check failed.
    EXPECT_EQ(VantorBaseResourcePack::ImportError::description(), "반토르팩 1.1의 자료 구성이 올바르지 않거나 파일이 손상되었습니다.");
}

TEST(VantorBaseResourcePack, ReadsOnlyAnArchiveFile) {
    QTemporaryDir dir;
    const QString valid = writeArchive(dir.path() + "/valid.plist", validPack());
    const VantorBaseResourcePack read = VantorBaseResourcePack::read(valid);
    EXPECT_EQ(read.bindings.size(), 14u);
    EXPECT_EQ(read.blobs.size(), 10u);
    // Reading keeps the order of the blobs in the archive: the first one is still the content of
    // row 0.
    EXPECT_EQ(read.blobs[0].data, R"({"q":1})");

    writeArchive(dir.path() + "/format.plist", validPack(), "kr.quillmere.other");
    // Only the outer archive version is 2 here; the pack inside still says 1.
    writeArchive(dir.path() + "/version.plist", validPack(), "kr.quillmere.vantorpack", 2);
    QFile none(dir.path() + "/none.plist");
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    // Format and version are right but the "baseResources" entry is missing, so a well-formed
    // archive without a pack is refused too.
    none.write(plist::serialize(PlistValue::dictionary({{"format", "kr.quillmere.vantorpack"}, {"version", 1}}), plist::Format::Binary));
    none.close();
    QFile text(dir.path() + "/text.plist");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a property list");
    text.close();
    // The temporary QFile is closed at the end of the statement and leaves a file of zero bytes.
    QFile(dir.path() + "/empty.plist").open(QIODevice::WriteOnly);
    QFile big(dir.path() + "/big.plist");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 419430401 bytes are 400 MiB and one byte. resize sets the length without the test having to
    // write that much data.
    ASSERT_TRUE(big.resize(419430401));
    big.close();
    // The link points to the valid archive read above, so its content cannot be the reason for the
    // refusal: the link itself is.
    ASSERT_EQ(::symlink(valid.toUtf8().constData(), (dir.path() + "/link.plist").toUtf8().constData()), 0);
    QDir().mkpath(dir.path() + "/folder.plist");
    for (const char* name : {"format", "version", "none", "text", "empty", "big", "link", "folder"})
        EXPECT_THROW(VantorBaseResourcePack::read(dir.path() + "/" + name + ".plist"), VantorBaseResourcePack::ImportError) << name;
}

TEST(VantorBaseResourcePack, InstallMovesTheActivePointerAndKeepsItOnFailure) {
    QTemporaryDir dir;
    // Neither "a" nor "b" exists, so the first install also has to create the parent folders.
    const QString root = dir.path() + "/a/b/Base";
    const QString archive = writeArchive(dir.path() + "/archive.plist", validPack());
    VantorBaseResourcePack::install(archive, VantorBaseResourceApp::scrivel, root);
    const auto first = VantorBaseResourcePack::activeDirectory(root);
    ASSERT_TRUE(first);
    // The pointer is the bare UUID, 32 hexadecimal digits and 4 hyphens, with no line end;
    // activeDirectory refuses a file of 37 bytes.
    EXPECT_EQ(readAll(root + "/active").size(), 36);
    EXPECT_EQ(VantorBaseResourcePack::resourceURL("BibleKRV", VantorBaseResourceApp::scrivel, *first), *first + "/BibleKRV.json");

    // The same archive again: an install does not compare contents but always extracts into a new
    // folder with a new name and then moves the pointer to it.
    VantorBaseResourcePack::install(archive, VantorBaseResourceApp::scrivel, root);
    const auto second = VantorBaseResourcePack::activeDirectory(root);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_FALSE(QFileInfo::exists(*first));  // the previous folder is deleted

    VantorBaseResourcePack broken = validPack();
    // The digest no longer matches the blob, a fault that lies inside a readable archive, so the
    // install gets past the outer format before it fails.
    broken.blobs[0].sha256 = sha("x");
    const QString bad = writeArchive(dir.path() + "/bad.plist", broken);
    EXPECT_THROW(VantorBaseResourcePack::install(bad, VantorBaseResourceApp::scrivel, root), VantorBaseResourcePack::ImportError);
    // Compares two optionals, so a pointer that was lost would fail here just like one that moved.
    EXPECT_EQ(VantorBaseResourcePack::activeDirectory(root), second);
    QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    // Just the pointer and the folder it names may remain, so the failed install must not leave a
    // partly filled folder behind.
    QStringList expected{"active", QFileInfo(*second).fileName()};
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Installs and pointer writes cut short before this run leave a folder nothing names and
// copies of the pointer: the next install removes them. Work of this run, links and other
// names stay.
TEST(VantorBaseResourcePack, AnInstallRemovesWhatInstallsCutShortLeft) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/Base";
    const QString archive = writeArchive(dir.path() + "/archive.plist", validPack());
    VantorBaseResourcePack::install(archive, VantorBaseResourceApp::scrivel, root);
    // Two equal times because utimensat sets the access time and the modification time together.
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
    const auto makeOld = [&](const QString& path) {
        // AT_SYMLINK_NOFOLLOW changes the times of a link itself and not of its target, which the
        // linked entry below needs. ASSERT_EQ returns from the lambda only, so a failure is
        // recorded but the test goes on.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), lastYear, AT_SYMLINK_NOFOLLOW), 0);
    };
    // Both names have the form of an install folder. Only their age differs, and that decides
    // which one the next install may remove.
    const QString orphan = "0F4B6C2E-5D1A-4E8B-9C3F-7A2B1D0E9F84", fresh = "A1B2C3D4-E5F6-4789-8ABC-DEF012345678";
    const QString linked = "C0FFEE00-1234-4567-89AB-CDEF01234567";
    QDir(root).mkpath(orphan);
    QFile(root + '/' + orphan + "/BibleKRV.json").open(QIODevice::WriteOnly);
    // Aged last, after the file is created inside it, because adding an entry sets the
    // modification time of the folder to now.
    makeOld(root + '/' + orphan);
    QDir(root).mkpath(fresh);
    // Old enough to be removed but not named like a UUID, so the name alone has to protect it.
    QDir(root).mkpath("Notes");
    makeOld(root + "/Notes");
    QDir(dir.path()).mkpath("elsewhere");
    QFile(dir.path() + "/elsewhere/BibleKRV.json").open(QIODevice::WriteOnly);
    // An old link with a UUID name: it meets the conditions on name and age, and stays only
    // because it is no real folder.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path() + "/elsewhere").constData(), QFile::encodeName(root + '/' + linked).constData()), 0);
    makeOld(root + '/' + linked);
    // Two copies of the pointer with the same name pattern, one aged and one new. The new one
    // could belong to a pointer write still in progress, so it has to stay.
    const QString oldCopy = root + "/.active.tmp-a1b2c3", freshCopy = root + "/.active.tmp-f4e5d6";
    QFile(oldCopy).open(QIODevice::WriteOnly);
    makeOld(oldCopy);
    QFile(freshCopy).open(QIODevice::WriteOnly);

    VantorBaseResourcePack::install(archive, VantorBaseResourceApp::scrivel, root);
    const auto active = VantorBaseResourcePack::activeDirectory(root);
    ASSERT_TRUE(active);
    // QDir::Hidden is needed to see the ".active.tmp-" copies, whose names begin with a dot;
    // without it the list could not show whether they were removed.
    QStringList left = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    // Missing from this list are the aged orphan, the aged copy and the folder of the first
    // install, which the second one replaced.
    QStringList expected{"active", QFileInfo(*active).fileName(), fresh, linked, "Notes", ".active.tmp-f4e5d6"};
    expected.sort();
    EXPECT_EQ(left, expected);
    // The file behind the link must survive as well: a clean-up that followed the link would have
    // emptied a folder outside the root.
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/elsewhere/BibleKRV.json"));
}

TEST(VantorBaseResourcePack, TheActivePointer) {
    QTemporaryDir dir;
    // QUuid writes lower-case digits, while the pointer is accepted in upper case only, hence
    // toUpper.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    struct Row {
        const char* what;
        std::function<void(const QString& root)> make;
        bool answers;
    };
    // The lambda returns nothing, which ASSERT_TRUE requires, and the file is closed on return,
    // before activeDirectory reads it.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const std::vector<Row> table{
        {"the upper-case UUID", [&](const QString& r) { write(r + "/active", uuid.toUtf8()); }, true},
        {"with a line end (37 bytes)", [&](const QString& r) { write(r + "/active", uuid.toUtf8() + "\n"); }, false},
        {"in lower case", [&](const QString& r) { write(r + "/active", uuid.toLower().toUtf8()); }, false},
        {"36 bytes that are no UUID", [&](const QString& r) { write(r + "/active", QByteArray(36, 'A')); }, false},
        {"a link to a good pointer",
         [&](const QString& r) {
             // The target holds a pointer that would be accepted as a regular file, so the refusal
             // can come only from the link.
             write(r + "/target", uuid.toUtf8());
             ASSERT_EQ(::symlink((r + "/target").toUtf8().constData(), (r + "/active").toUtf8().constData()), 0);
         },
         false},
        {"missing", [](const QString&) {}, false},
    };
    for (const Row& row : table) {
        // Each row gets its own root, named after the row, so a pointer from an earlier row cannot
        // answer for a later one. The row names therefore must not contain a slash.
        const QString root = dir.path() + "/" + row.what;
        QDir().mkpath(root);
        row.make(root);
        const auto answer = VantorBaseResourcePack::activeDirectory(root);
        EXPECT_EQ(answer.has_value(), row.answers) << row.what;
        // No folder named after the UUID is ever created here, yet the path is returned:
        // activeDirectory checks the pointer and does not check that the folder exists.
        if (row.answers) { EXPECT_EQ(*answer, root + "/" + uuid); }
    }
}

TEST(VantorBaseResourcePack, ResourceLookupAnswersOnlyTheApplicationsRealFiles) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/x";
    validPack().write(VantorBaseResourceApp::scrivel, folder);
    // Puts a real file of the other application into the folder, so that the refusal below comes
    // from the list of the application's own names and not from a missing file.
    QFile(folder + "/BibleKoreanRevised.json").open(QIODevice::WriteOnly);
    EXPECT_EQ(VantorBaseResourcePack::resourceURL("Hymns", VantorBaseResourceApp::scrivel, folder), folder + "/Hymns.json");
    EXPECT_FALSE(VantorBaseResourcePack::resourceURL("BibleKoreanRevised", VantorBaseResourceApp::scrivel, folder));
    // The path would lead back to the existing Hymns.json in this same folder, so a plain join of
    // folder and name would find it. The name must match a known resource exactly.
    EXPECT_FALSE(VantorBaseResourcePack::resourceURL("../x/Hymns", VantorBaseResourceApp::scrivel, folder));
    // The original has to go first, because symlink fails if the name is already taken. The name
    // then stays a valid resource, but what stands there is a link to another file.
    ASSERT_TRUE(QFile::remove(folder + "/integrity.json"));
    ASSERT_EQ(::symlink((folder + "/Hymns.json").toUtf8().constData(), (folder + "/integrity.json").toUtf8().constData()), 0);
    EXPECT_FALSE(VantorBaseResourcePack::resourceURL("integrity", VantorBaseResourceApp::scrivel, folder));
    // Here the file is real and the folder is the link. The same look-up succeeded above through
    // the folder's own path, so a linked folder is refused even when everything in it is good.
    ASSERT_EQ(::symlink(folder.toUtf8().constData(), (dir.path() + "/linked").toUtf8().constData()), 0);
    EXPECT_FALSE(VantorBaseResourcePack::resourceURL("Hymns", VantorBaseResourceApp::scrivel, dir.path() + "/linked"));
}

}  // namespace
}  // namespace qm
