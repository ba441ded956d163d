// Every refusal of a pack file, through the store's import: the exact text, the first bad
// entry in file order, and nothing written before validation has passed.
#include "SermonTestData.h"
#include "VantorTestPack.h"
#include "foundation/Files.h"
#include "sermon-data/VantorPackFile.h"
#include "sermon-data/VantorPackStore.h"

#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace qm {
namespace {

using test::TestPack;
using Kind = VantorPackImportError::Kind;

// What a refused import leaves for comparison. An empty optional of this type stands for an import
// that went through.
struct Refusal {
    Kind kind;
    QString text;
};

// Imports the pack file into a fresh store; answers the refusal, or none when it installed.
std::optional<Refusal> importInto(const QString& root, const QUrl& url) {
    // A new store object per call, with the root chosen by the caller, so a row can look
    // afterwards at what was created on disk. An exception of another type is not caught here and
    // fails the test that called.
    test::TestPackStore store(root);
    try {
        store.importPack(url);
        return std::nullopt;
    } catch (const VantorPackImportError& e) {
        return Refusal{e.kind(), e.description()};
    }
}

// Bytes that do not parse, or whose top level is an array, give an empty object rather than an
// error. The edit helpers must therefore run while the file still holds its valid JSON.
QJsonObject packObject(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

// Changes one book of a Bible file of the pack.
void editBook(TestPack& pack, const QString& path, int index, const std::function<void(QJsonObject&)>& edit) {
    // Qt's JSON containers are values, so toArray and toObject hand out copies. The edited book
    // goes back into the array, the array into the library and the library into the pack; leaving
    // out one of these steps loses the change. The index counts from 0.
    QJsonObject library = packObject(pack.file(path).data);
    QJsonArray books = library["books"].toArray();
    QJsonObject book = books[index].toObject();
    edit(book);
    books[index] = book;
    library["books"] = books;
    pack.setData(path, test::json(library));
}

// Same copy and write-back as editBook. The index counts from 0 while sermon numbers count from 1,
// so index 16 changes sermon 17, the number named in that row's expected text.
void editSermon(TestPack& pack, int index, const std::function<void(QJsonObject&)>& edit) {
    QJsonObject library = packObject(pack.file("SermonData/CorwellSermons.json").data);
    QJsonArray sermons = library["sermons"].toArray();
    QJsonObject sermon = sermons[index].toObject();
    edit(sermon);
    sermons[index] = sermon;
    library["sermons"] = sermons;
    pack.setData("SermonData/CorwellSermons.json", test::json(library));
}

// Changes the manifest alone. The images keep their bytes, so an edit here makes the two disagree.
void editManifest(TestPack& pack, const std::function<void(QJsonObject&)>& edit) {
    QJsonObject manifest = packObject(pack.file("HymnImagesManifest.json").data);
    edit(manifest);
    pack.setData("HymnImagesManifest.json", test::json(manifest));
}

// Entry index 0 is hymn 1, so index 6 is hymn 7 and index 644 is hymn 645, the last one.
void editManifestEntry(TestPack& pack, int index, const std::function<void(QJsonObject&)>& edit) {
    editManifest(pack, [&](QJsonObject& m) {
        QJsonArray entries = m["entries"].toArray();
        QJsonObject entry = entries[index].toObject();
        edit(entry);
        entries[index] = entry;
        m["entries"] = entries;
    });
}

// One way to spoil the valid pack, with the kind and exact text expected for it. The label appears
// in failure messages, since the generated test names carry only a row number.
struct PackRow {
    const char* what;
    std::function<void(TestPack&)> mutate;
    Kind kind;
    QString text;
};

// Expected when the content cannot be decoded into a pack at all: a missing key, a value of the
// wrong type, or a top level that is no dictionary.
const QString kNotAPack = QStringLiteral("올바른 반토르 팩 파일이 아닙니다.");
// Expected when the pack decodes but its format, version, name, file count or set of paths is
// wrong.
const QString kHeader = QStringLiteral("반토르 팩의 버전이나 자료 구성이 맞지 않습니다.");

// The rows follow the stages of validation. A row for a later stage must leave the earlier ones
// satisfied, or an earlier text is reported instead. setData helps here, because the digest is
// computed from the new bytes on writing unless a row sets one itself.
std::vector<PackRow> packRows() {
    using namespace plist;
    // Image rows call rebuildManifest after changing bytes, so that the manifest agrees with the
    // new image and the picture format is the one thing left to refuse. The empty image needs no
    // rebuild, as it is refused at the size and digest stage.
    return {
        // Decoding
        {"no files", [](TestPack& p) { p.removedKeys = {"files"}; }, Kind::invalid, kNotAPack},
        {"version is text", [](TestPack& p) { p.extraKeys["version"] = PlistValue("1"); }, Kind::invalid, kNotAPack},
        {"an entry's data is text",
         [](TestPack& p) {
             // An extra key replaces a regular one of the same name, so this single entry stands
             // in for all 659 files. The expected text is the decoding one, which shows that the
             // wrong type of the data is met before the file count is judged.
             p.extraKeys["files"] = PlistValue::array({PlistValue::dictionary(
                 {{"path", "HymnImages/001.jpg"}, {"sha256", "00"}, {"data", "not data"}})});
         },
         Kind::invalid, kNotAPack},
        {"base resources without blobs",
         [](TestPack& p) { p.baseResources = PlistValue::dictionary({{"version", 1}, {"bindings", PlistValue::array()}}); },
         Kind::invalid, kNotAPack},
        {"a binding of an unknown application",
         [](TestPack& p) {
             // Unlike the row before, this one supplies the blobs key, so its absence cannot be
             // the reason for the refusal. What differs is the application name in the binding.
             p.baseResources = PlistValue::dictionary(
                 {{"version", 1},
                  {"bindings", PlistValue::array({PlistValue::dictionary({{"app", "Other"}, {"path", "Hymns.json"}, {"sha256", "00"}})})},
                  {"blobs", PlistValue::array()}});
         },
         Kind::invalid, kNotAPack},
        // Header
        {"another format", [](TestPack& p) { p.format = "kr.quillmere.vantorpacks"; }, Kind::invalid, kHeader},
        {"version 2", [](TestPack& p) { p.version = 2; }, Kind::invalid, kHeader},
        {"a name of spaces", [](TestPack& p) { p.name = "   "; }, Kind::invalid, kHeader},
        {"a name of line breaks", [](TestPack& p) { p.name = "\n\t\u3000"; }, Kind::invalid, kHeader},
        {"a name of 101 characters", [](TestPack& p) { p.name = QString(101, QChar(u'가')); }, Kind::invalid, kHeader},
        {"658 files", [](TestPack& p) { p.files.pop_back(); }, Kind::invalid, kHeader},
        {"660 files", [](TestPack& p) { p.files.push_back(p.files.back()); }, Kind::invalid, kHeader},
        {"a misspelt path", [](TestPack& p) { p.file("HymnImages/017.jpg").path = "HymnImages/17.jpg"; }, Kind::invalid, kHeader},
        {"a path in upper case", [](TestPack& p) { p.file("SermonData/BibleNIV.json").path = "SermonData/BIBLENIV.json"; },
         Kind::invalid, kHeader},
        {"a path climbing out", [](TestPack& p) { p.file("HymnImages/002.jpg").path = "HymnImages/../../002.jpg"; },
         Kind::invalid, kHeader},
        {"one path twice", [](TestPack& p) { p.files.back().path = "HymnImages/001.jpg"; }, Kind::invalid, kHeader},
        // Entries: size and digest, in file order
        {"a digest in upper case",
         [](TestPack& p) { auto& f = p.file("SermonData/BibleNIV.json"); f.sha256 = test::sha256Text(f.data).toUpper(); },
         Kind::invalid, "SermonData/BibleNIV.json 자료가 손상되었습니다."},
        {"an empty image", [](TestPack& p) { p.setData("HymnImages/300.jpg", {}); }, Kind::invalid,
         "HymnImages/300.jpg 자료가 손상되었습니다."},
        {"two bad entries: the first is named",
         [](TestPack& p) {
             // The King James file is entry 6 counting from 0 and hymn 9 is entry 22. The later
             // entry is spoiled first here, so a pass means the name reported follows the order of
             // the files.
             p.file("HymnImages/009.jpg").sha256 = QString(64, u'0');
             p.file("SermonData/BibleKJV.json").sha256 = QString(64, u'0');
         },
         Kind::invalid, "SermonData/BibleKJV.json 자료가 손상되었습니다."},
        // Images
        {"a PNG under a hymn's path", [](TestPack& p) { p.setData("HymnImages/010.jpg", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)); p.rebuildManifest(); },
         Kind::invalid, "악보 사진 형식이 올바르지 않습니다."},
        {"a JPEG 12,001 pixels wide", [](TestPack& p) { p.setData("HymnImages/010.jpg", test::jpegHeader(12001, 800)); p.rebuildManifest(); },
         Kind::invalid, "악보 사진 형식이 올바르지 않습니다."},
        {"a JPEG of height 0", [](TestPack& p) { p.setData("HymnImages/010.jpg", test::jpegHeader(800, 0)); p.rebuildManifest(); },
         Kind::invalid, "악보 사진 형식이 올바르지 않습니다."},
        // JSON entries
        {"a translation that is not JSON", [](TestPack& p) { p.setData("SermonData/BibleKJV.json", "{\"version\":"); },
         Kind::passedOn, "SermonData/BibleKJV.json 자료를 JSON으로 읽지 못했습니다."},
        {"a translation that is an array", [](TestPack& p) { p.setData("SermonData/BibleKJV.json", "[1]"); }, Kind::invalid,
         "자료 형식이 올바르지 않습니다."},
        {"a book without its short name",
         [](TestPack& p) { editBook(p, "SermonData/BibleNIV.json", 3, [](QJsonObject& b) { b.remove("short"); }); },
         Kind::passedOn, "SermonData/BibleNIV.json 자료의 형식이 올바르지 않습니다(위치: books[3].short)."},
        {"NIV calling itself KJV",
         [](TestPack& p) {
             // The JSON stays well formed and keeps its 66 books. Only the name inside disagrees
             // with the path, and the message uses the name expected for that path, not the one
             // found.
             auto lib = packObject(p.file("SermonData/BibleNIV.json").data);
             lib["translation"] = "KJV";
             p.setData("SermonData/BibleNIV.json", test::json(lib));
         },
         Kind::invalid, "NIV 자료 구성이 맞지 않습니다."},
        {"the Hebrew file with 38 books",
         [](TestPack& p) { p.setData("SermonData/BibleHebrew.json", test::json(test::onePerBookBible("BHS 히브리어 성경", 38))); },
         Kind::invalid, "BHS 히브리어 성경 자료 구성이 맞지 않습니다."},
        {"Bible version 2",
         [](TestPack& p) {
             // Version 2 inside one translation is a different case from version 2 of the pack,
             // which has its own row and the header text.
             auto lib = packObject(p.file("SermonData/BibleVUL.json").data);
             lib["version"] = 2;
             p.setData("SermonData/BibleVUL.json", test::json(lib));
         },
         Kind::invalid, "VUL 불가타 라틴어 성경 자료 구성이 맞지 않습니다."},
        {"a chapter key 0",
         [](TestPack& p) {
             // The replacement chapter still holds one verse, matching the book's count of 1. The
             // key 0 is thus the sole fault, and the verse count texts stay out of play.
             editBook(p, "SermonData/BibleNIV.json", 0, [](QJsonObject& b) { b["chapters"] = QJsonObject{{"0", QJsonObject{{"1", "x"}}}}; });
         },
         Kind::invalid, "NIV 장·절 구성이 맞지 않습니다."},
        {"a verse key 3a",
         [](TestPack& p) {
             // The key begins with a digit but is not a whole number. Again one verse remains, so
             // the counts still agree.
             editBook(p, "SermonData/BibleLXX.json", 5, [](QJsonObject& b) { b["chapters"] = QJsonObject{{"1", QJsonObject{{"3a", "x"}}}}; });
         },
         Kind::invalid, "LXX(칠십인역) 헬라어 성경 장·절 구성이 맞지 않습니다."},
        {"a second book of the same name",
         [](TestPack& p) { editBook(p, "SermonData/BibleNew.json", 1, [](QJsonObject& b) { b["name"] = "책1"; }); },
         Kind::invalid, "새번역 장·절 구성이 맞지 않습니다."},
        {"an empty short name",
         [](TestPack& p) { editBook(p, "SermonData/BibleNew.json", 1, [](QJsonObject& b) { b["short"] = ""; }); },
         Kind::invalid, "새번역 장·절 구성이 맞지 않습니다."},
        {"an empty chapter",
         [](TestPack& p) { editBook(p, "SermonData/BibleNew.json", 2, [](QJsonObject& b) { b["chapters"] = QJsonObject{{"1", QJsonObject{}}}; b["verseCount"] = 0; }); },
         Kind::invalid, "새번역 장·절 구성이 맞지 않습니다."},
        {"a book's verse count",
         [](TestPack& p) { editBook(p, "SermonData/BibleEasy.json", 4, [](QJsonObject& b) { b["verseCount"] = 2; }); },
         Kind::invalid, "성경 절 수가 맞지 않습니다."},
        {"the file's verse count",
         [](TestPack& p) {
             // The file has 66 books of one verse, so 66 is the true total and 67 is one too many.
             // The counts of the single books are untouched, which sets this apart from the row
             // before.
             auto lib = packObject(p.file("SermonData/BibleEasy.json").data);
             lib["verseCount"] = 67;
             p.setData("SermonData/BibleEasy.json", test::json(lib));
         },
         Kind::invalid, "성경 전체 절 수가 맞지 않습니다."},
        {"the file's verse count given twice, the last one wrong",
         [](TestPack& p) {
             // A QJsonObject cannot hold one key twice, so the second count is spliced into the
             // bytes just before the closing brace. The true 66 comes first and 1 last; the
             // refusal shows that the last value is used.
             QByteArray data = p.file("SermonData/BibleEasy.json").data;
             data.insert(data.lastIndexOf('}'), ",\"verseCount\":1");
             p.setData("SermonData/BibleEasy.json", data);
         },
         Kind::invalid, "성경 전체 절 수가 맞지 않습니다."},
        // Sermon collection
        {"a sermon without pages", [](TestPack& p) { editSermon(p, 4, [](QJsonObject& s) { s.remove("pages"); }); },
         Kind::passedOn, "SermonData/CorwellSermons.json 자료의 형식이 올바르지 않습니다(위치: sermons[4].pages)."},
        {"the collection's title",
         [](TestPack& p) {
             // The title gains one trailing space, which is enough for a refusal: it is compared
             // exactly, without trimming.
             auto lib = packObject(p.file("SermonData/CorwellSermons.json").data);
             lib["title"] = "코웰 설교전집 ";
             p.setData("SermonData/CorwellSermons.json", test::json(lib));
         },
         Kind::passedOn, "코웰 설교 자료를 확인하지 못했습니다. 권수·설교 수·쪽수 정보가 원본과 다릅니다."},
        {"a sermon page outside its range",
         [](TestPack& p) { editSermon(p, 16, [](QJsonObject& s) { s["pages"] = QJsonArray{QJsonObject{{"page", 99}, {"text", "x"}}}; }); },
         Kind::passedOn, "코웰 설교 자료를 확인하지 못했습니다. 17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"a sermon without its reading text", [](TestPack& p) { editSermon(p, 20, [](QJsonObject& s) { s.remove("readingText"); }); },
         Kind::invalid, "코웰 설교 150편의 구성이 맞지 않습니다."},
        // Manifest
        {"a manifest that is an array", [](TestPack& p) { p.setData("HymnImagesManifest.json", "[]"); }, Kind::invalid,
         "자료 형식이 올바르지 않습니다."},
        {"a manifest of 644 entries",
         [](TestPack& p) { editManifest(p, [](QJsonObject& m) { auto e = m["entries"].toArray(); e.removeLast(); m["entries"] = e; }); },
         Kind::invalid, "악보 목록이 올바르지 않습니다."},
        {"a manifest of version 2", [](TestPack& p) { editManifest(p, [](QJsonObject& m) { m["version"] = 2; }); }, Kind::invalid,
         "악보 목록이 올바르지 않습니다."},
        {"a manifest number given twice",
         [](TestPack& p) { editManifestEntry(p, 1, [](QJsonObject& e) { e["number"] = 1; }); }, Kind::invalid,
         "악보 목록이 올바르지 않습니다."},
        {"hymn 7 written with one digit",
         [](TestPack& p) { editManifestEntry(p, 6, [](QJsonObject& e) { e["target"] = "HymnImages/7.jpg"; }); }, Kind::invalid,
         "악보 목록과 사진 파일이 일치하지 않습니다."},
        {"a manifest digest in upper case",
         [](TestPack& p) { editManifestEntry(p, 99, [](QJsonObject& e) { e["sha256"] = e["sha256"].toString().toUpper(); }); },
         Kind::invalid, "악보 목록과 사진 파일이 일치하지 않습니다."},
        {"a manifest byte count one too many",
         [](TestPack& p) { editManifestEntry(p, 644, [](QJsonObject& e) { e["byteCount"] = e["byteCount"].toInt() + 1; }); },
         Kind::invalid, "악보 목록과 사진 파일이 일치하지 않습니다."},
    };
}

// Carries no state of its own. Each row runs as a separate test with its own pack and folder, so
// one failing row does not hide the others.
class PackRefusal : public ::testing::TestWithParam<PackRow> {};

// The kind is checked along with the text, because the two vary separately: a sermon without pages
// is passedOn, one without its reading text is invalid.
TEST_P(PackRefusal, IsReportedWithItsTextAndNothingIsWritten) {
    const PackRow& row = GetParam();
    TestPack pack;
    row.mutate(pack);
    QTemporaryDir dir;
    // The root lies two levels below the temporary folder, and neither level exists yet. The pack
    // file itself goes directly into the temporary folder, so it does not disturb the check for
    // support.
    const QString root = dir.path() + "/support/VantorPacks";
    const auto refusal = importInto(root, QUrl::fromLocalFile(pack.writeTo(dir.path())));
    // ASSERT rather than EXPECT, since the lines below dereference the optional and must not run
    // when the import went through.
    ASSERT_TRUE(refusal) << row.what;
    EXPECT_EQ(refusal->text, row.text) << row.what;
    EXPECT_EQ(refusal->kind, row.kind) << row.what;
    // Looks for the parent of the root, so even an empty directory made before validation had
    // finished would fail the row.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/support")) << row.what;
}

// GoogleTest accepts only letters, digits and underscores in these names, so the free-text labels
// cannot be used. Numbers start at 0 and shift when a row is inserted.
INSTANTIATE_TEST_SUITE_P(VantorPackValidation, PackRefusal, ::testing::ValuesIn(packRows()),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

// The counterpart of the refusals: if the unchanged pack did not install, a refused row would
// prove nothing about its own change.
TEST(VantorPackValidation, TheUnchangedPackInstallsInBothPropertyListForms) {
    // Pack, folder and store are made anew for each form, so the XML import cannot meet what the
    // binary one installed.
    for (auto form : {plist::Format::Binary, plist::Format::Xml}) {
        TestPack pack;
        QTemporaryDir dir;
        test::TestPackStore store(dir.path() + "/VantorPacks");
        const auto summary =
            store.importPack(QUrl::fromLocalFile(pack.writeTo(dir.path(), "p.quillmerepack", form)));
        EXPECT_EQ(summary.name, "테스트 팩");
        EXPECT_EQ(summary.fileCount, 659);
    }
}

// Values at or just inside a limit, paired with refusals above: 100 syllables pass and 101 do not,
// a side of 12,000 pixels passes and 12,001 does not.
TEST(VantorPackValidation, LimitsThatPass) {
    struct Row {
        const char* what;
        std::function<void(TestPack&)> mutate;
    };
    // The name of 99 letters plus e and a combining accent is 101 UTF-16 units long but 100
    // characters as a reader sees them. It passes, so the limit is not counted in QString::size
    // units.
    const std::vector<Row> rows{
        {"a name of 100 Korean syllables (300 bytes)", [](TestPack& p) { p.name = QString(100, QChar(u'가')); }},
        {"a name of 100 characters of which some combine", [](TestPack& p) { p.name = QString(99, QChar(u'a')) + "e\u0301"; }},
        {"a name with spaces around it is kept", [](TestPack& p) { p.name = " 팩 "; }},
        {"a JPEG of 12,000 x 12,000", [](TestPack& p) { p.setData("HymnImages/010.jpg", test::jpegHeader(12000, 12000)); p.rebuildManifest(); }},
        {"a JPEG of 1 x 1", [](TestPack& p) { p.setData("HymnImages/011.jpg", test::jpegHeader(1, 1)); p.rebuildManifest(); }},
        {"unknown keys", [](TestPack& p) { p.extraKeys["comment"] = plist::PlistValue("ignored"); }},
        {"the file's verse count given twice, the last one right (the last value counts)",
         [](TestPack& p) {
             // The mirror of the refused row: here the wrong 1 comes first and the true 66 stays
             // last. mid(1) drops the original opening brace, which the new prefix supplies.
             QByteArray data = p.file("SermonData/BibleEasy.json").data;
             p.setData("SermonData/BibleEasy.json", "{\"verseCount\":1," + data.mid(1));
         }},
        {"chapter and verse keys with a plus sign or a leading zero",
         [](TestPack& p) { editBook(p, "SermonData/BibleNIV.json", 0, [](QJsonObject& b) { b["chapters"] = QJsonObject{{"+1", QJsonObject{{"01", "x"}}}}; }); }},
    };
    // A fresh pack and folder per row keep the changes from adding up. EXPECT lets the remaining
    // rows run after a failure, and the message carries the refusal's text.
    for (const Row& row : rows) {
        TestPack pack;
        row.mutate(pack);
        QTemporaryDir dir;
        const auto refusal = importInto(dir.path() + "/VantorPacks", QUrl::fromLocalFile(pack.writeTo(dir.path())));
        EXPECT_FALSE(refusal) << row.what << ": " << (refusal ? refusal->text.toStdString() : "");
    }
}

TEST(VantorPackValidation, FilesThatAreNoPackFile) {
    QTemporaryDir dir;
    // The text for a file turned away by its size or type, before its content is decoded.
    const QString wrong = QStringLiteral("파일 크기나 파일 형식을 확인해 주세요.");
    // A good pack that serves as the target of the symbolic link below, so the refusal of the link
    // is due to its being a link and not to what it points at.
    const QString valid = TestPack().writeTo(dir.path(), "valid.quillmerepack");
    test::writeFile(dir.path() + "/empty.quillmerepack", {});
    test::writeFile(dir.path() + "/text.quillmerepack", "이 파일은 팩이 아닙니다.\n");
    // This is a well-formed property list, so it gets past the parser. It is refused because its
    // top level is an array and not a dictionary.
    test::writeFile(dir.path() + "/array.quillmerepack", plist::serialize(plist::PlistValue::array(), plist::Format::Binary));
    QDir().mkpath(dir.path() + "/folder.quillmerepack");
    // The result is asserted because a link that was not created would be refused with the same
    // text as the missing file, and the row would pass without testing links.
    ASSERT_EQ(::symlink(valid.toUtf8().constData(), (dir.path() + "/link.quillmerepack").toUtf8().constData()), 0);
    // Sparse: one byte more than the limit, never read.
    QFile big(dir.path() + "/big.quillmerepack");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 400 MiB is 419430400 bytes, so this is the smallest size over the limit. The companion test
    // below uses exactly 419430400.
    ASSERT_TRUE(big.resize(419430401));
    big.close();

    // The first six are refused for what they are: empty, a folder, a link, missing, too big, or
    // not a local file. The last two are ordinary files of acceptable size, so they reach decoding
    // and get the other text.
    const std::vector<std::pair<QUrl, Refusal>> rows{
        {QUrl::fromLocalFile(dir.path() + "/empty.quillmerepack"), {Kind::invalid, wrong}},
        {QUrl::fromLocalFile(dir.path() + "/folder.quillmerepack"), {Kind::invalid, wrong}},
        {QUrl::fromLocalFile(dir.path() + "/link.quillmerepack"), {Kind::invalid, wrong}},
        {QUrl::fromLocalFile(dir.path() + "/missing.quillmerepack"), {Kind::invalid, wrong}},
        {QUrl::fromLocalFile(dir.path() + "/big.quillmerepack"), {Kind::invalid, wrong}},
        {QUrl("https://example.org/pack.quillmerepack"), {Kind::invalid, wrong}},
        {QUrl::fromLocalFile(dir.path() + "/text.quillmerepack"), {Kind::invalid, kNotAPack}},
        {QUrl::fromLocalFile(dir.path() + "/array.quillmerepack"), {Kind::invalid, kNotAPack}},
    };
    for (const auto& [url, expected] : rows) {
        const auto refusal = importInto(dir.path() + "/VantorPacks", url);
        ASSERT_TRUE(refusal) << url.toString().toStdString();
        EXPECT_EQ(refusal->text, expected.text) << url.toString().toStdString();
        EXPECT_EQ(refusal->kind, expected.kind) << url.toString().toStdString();
    }
    // The rows share one root, so a single check at the end covers them together: none of the
    // imports created it.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/VantorPacks"));
}

TEST(VantorPackValidation, APackFileOfExactlyTheLimitIsRead) {
    // 400 MiB of zeros: it passes the size checks and is refused only by decoding.
    QTemporaryDir dir;
    // The file is grown by resize without writing its bytes, and closed before the import reads
    // it.
    QFile file(dir.path() + "/limit.quillmerepack");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(419430400));
    file.close();
    const auto refusal = importInto(dir.path() + "/VantorPacks", QUrl::fromLocalFile(file.fileName()));
    ASSERT_TRUE(refusal);
    // The text tells the two stages apart: the size refusal would have answered with the other
    // message, so this one proves that the limit itself is still allowed.
    EXPECT_EQ(refusal->text, kNotAPack);
}

// Entry sizes at their limits, on a decoded pack (no 350 MiB file needed): one buffer
// serves several entries.
class SizeLimits : public ::testing::Test {
protected:
    // A JPEG header followed by padding up to the size asked for.
    static QByteArray image(qsizetype size) {
        // The header is 22 bytes long. Dropping its last two, the end marker, leaves 20, and the
        // padding fills up to exactly the size asked for. The size must therefore be at least 20.
        QByteArray b = test::jpegHeader(800, 1100);
        b.chop(2);
        b.append(size - b.size(), '\0');
        return b;
    }
    QString digest(const QByteArray& data) {
        // Buffers are compared by address, not by content. Copies of a QByteArray share their
        // buffer, so one image used for five hymns is hashed once here.
        for (const auto& [buffer, text] : m_digests)
            if (buffer.constData() == data.constData()) return text;
        // The stored copy keeps the buffer alive, so its address cannot be taken by another image
        // while the entry exists. Without it a stale digest could be returned. The price is that
        // every image hashed here stays in memory until the test ends.
        m_digests.emplace_back(data, test::sha256Text(data));
        return m_digests.back().second;
    }
    // The small test pack with the given images (hymn number -> bytes) and a manifest to match.
    vantorpack::Pack pack(const std::vector<std::pair<int, QByteArray>>& images) {
        const TestPack t;
        vantorpack::Pack pack;
        pack.format = "kr.quillmere.vantorpack";
        pack.version = 1;
        pack.name = "큰 팩";
        // Fills the decoded structure directly, so neither the property list nor the 400 MiB file
        // limit comes into play.
        for (const auto& f : t.files) pack.files.push_back({f.path, test::sha256Text(f.data), f.data});
        pack.fileCount = pack.files.size();
        QJsonObject manifest = packObject(pack.files[13].data);
        QJsonArray entries = manifest["entries"].toArray();
        for (const auto& [n, data] : images) {
            // Twelve translations, the sermons and the manifest take indexes 0 to 13, so hymn 1 is
            // at 14 and hymn 600 at 613. The manifest's own list starts at 0, hence n - 1 below.
            vantorpack::Entry& e = pack.files[size_t(13 + n)];
            e.data = data;
            e.sha256 = digest(data);
            QJsonObject m = entries[n - 1].toObject();
            // Digest and byte count must both follow the new image, or validation would report a
            // mismatch between manifest and pictures instead of the size under test.
            m["sha256"] = e.sha256;
            m["byteCount"] = double(data.size());
            entries[n - 1] = m;
        }
        manifest["entries"] = entries;
        // Comes after the loop, once the entries are final. The manifest's digest is taken last
        // because it covers the bytes set here.
        pack.files[13].data = test::json(manifest);
        pack.files[13].sha256 = test::sha256Text(pack.files[13].data);
        return pack;
    }
    // Sums the data of all entries, manifest and texts included, since the limit applies to the
    // whole and not to the images alone.
    static qint64 total(const vantorpack::Pack& pack) {
        qint64 sum = 0;
        for (const auto& e : pack.files) sum += e.data.size();
        return sum;
    }
    // Calls the validation directly, with the same collection check that the test store uses. No
    // store is involved and nothing touches the disk.
    static std::optional<QString> refusal(const vantorpack::Pack& pack) {
        try {
            vantorpack::validatePack(pack, checkPackSermonCollection);
            return std::nullopt;
        } catch (const VantorPackImportError& e) {
            return e.description();
        }
    }
    // Buffer and digest pairs for digest(). GoogleTest makes a new fixture per test, so nothing is
    // carried from one test to the next.
    std::vector<std::pair<QByteArray, QString>> m_digests;
};

// The entry limit is 60 MiB, 62914560 bytes. Digest and manifest match in both packs, so the
// damage text in the second comes from the one extra byte.
TEST_F(SizeLimits, AnEntryOfTheLimitPassesAndOneByteMoreIsDamaged) {
    EXPECT_EQ(refusal(pack({{5, image(62914560)}})), std::nullopt);
    EXPECT_EQ(refusal(pack({{5, image(62914561)}})), "HymnImages/005.jpg 자료가 손상되었습니다.");
}

TEST_F(SizeLimits, ATotalOfTheLimitPassesAndTheEntryThatCrossesItFails) {
    // One 60 MiB buffer shared by five entries: it counts five times in the total but is allocated
    // once.
    const QByteArray limit = image(62914560);
    // Five images at the entry limit and hymn 600 filling the rest up to 350 MiB exactly
    // (its size moves the manifest's digits, so it is found in a few steps).
    qsizetype last = 367001600 - 5 * 62914560 - 200000;
    vantorpack::Pack exact;
    for (int attempt = 0; attempt < 6; ++attempt) {
        exact = pack({{1, limit}, {2, limit}, {3, limit}, {4, limit}, {5, limit}, {600, image(last)}});
        if (total(exact) == 367001600) break;
        // Moves the last image by the measured difference: a pack 500 bytes over takes 500 off,
        // one that is short adds the missing bytes. A further round is needed only if the new byte
        // count has a different number of digits.
        last -= qsizetype(total(exact) - 367001600);
    }
    // Guards against leaving the loop after six attempts without hitting the limit, which would
    // make both checks below meaningless.
    ASSERT_EQ(total(exact), 367001600);
    EXPECT_EQ(refusal(exact), std::nullopt);

    // Hymn 600 is about 50 MiB, well under the entry limit, so the extra byte can break only the
    // total. The expected text is accordingly the one about volume, not the one about damage.
    const auto over = pack({{1, limit}, {2, limit}, {3, limit}, {4, limit}, {5, limit}, {600, image(last + 1)}});
    EXPECT_EQ(refusal(over), "자료 용량이 너무 큽니다.");
}

}  // namespace
}  // namespace qm
