// The library limits, checked by every save: each row is accepted, or refused with its
// Korean message while the file on disk keeps what it held.
#include "TemplateTestSupport.h"
#include "templates/TemplateLibraryError.h"
#include "templates/TemplateLibraryStore.h"
#include <QTemporaryDir>

namespace qm {
namespace {

using test::folderNamed;
using test::numberedId;
using test::templateNamed;

// `folders` folders, the templates spread over them as evenly as the order allows.
TemplateFolderList library(int folders, int templates) {
    // Ids come from seed 1 for folders and seed 2 for templates, so the two kinds cannot collide
    // unless a row makes them. Template t goes to folder t % folders: library(40, 100000) puts
    // 2,500 in each, and 100,001 adds one to folder 0. Asking for templates needs at least one
    // folder, or the remainder divides by zero.
    TemplateFolderList out;
    for (int f = 0; f < folders; ++f) out.push_back(folderNamed(QStringLiteral("폴더 %1").arg(f), numberedId(1, f)));
    for (int t = 0; t < templates; ++t)
        out[size_t(t % folders)].templates.push_back(templateNamed(QStringLiteral("t%1").arg(t), numberedId(2, t), "x"));
    return out;
}

// The folder id is fixed, so templates passed in must bring ids that differ from one another.
TemplateFolderList oneFolder(std::vector<SavedTemplate> templates, QString name = QStringLiteral("주보")) {
    return {folderNamed(std::move(name), numberedId(1, 0), std::move(templates))};
}

StoredPasteboardItem itemWithTypes(int types) {
    StoredPasteboardItem item;
    // Each key carries its own number, so the map ends up with exactly `types` entries instead of
    // overwriting one.
    for (int i = 0; i < types; ++i) item.dataByType[QStringLiteral("type.%1").arg(i)] = "x";
    return item;
}

SavedTemplate withItems(int items, int typesEach = 1) {
    SavedTemplate t = templateNamed(QStringLiteral("서식"), numberedId(2, 0));
    for (int i = 0; i < items; ++i) t.pasteboardItems.push_back(itemWithTypes(typesEach));
    return t;
}

struct LimitRow {
    const char* name;
    // A function rather than a finished list, so the large libraries are built one at a time, when
    // the loop reaches their row.
    std::function<TemplateFolderList()> make;
    const char* refusal;  // nullptr: accepted
};

TEST(TemplateLibraryLimits, EachLimitAcceptsItsEdgeAndRefusesOneMore) {
    // 341 syllables of 3 bytes make 1,023, so one ASCII letter reaches the 1,024 edge exactly and
    // two pass it. A limit counted in characters would let all of these names through.
    const QString hangul341 = QString(341, QChar(0xAC00));  // 1,023 bytes of UTF-8
    const LimitRow rows[] = {
        {"no folder", [] { return TemplateFolderList{}; }, "템플릿 라이브러리에는 폴더가 하나 이상 있어야 합니다."},
        {"2,000 folders", [] { return library(2000, 0); }, nullptr},
        {"2,001 folders", [] { return library(2001, 0); }, "폴더는 2,000개까지 저장할 수 있습니다."},
        {"100,000 templates", [] { return library(40, 100000); }, nullptr},
        {"100,001 templates", [] { return library(40, 100001); }, "템플릿은 모두 합해 100,000개까지 저장할 수 있습니다."},
        {"a folder id twice", [] {
             auto l = library(2, 0);
             l[1].id = l[0].id;
             return l;
         },
         "폴더마다 ID가 달라야 하는데 같은 ID를 쓰는 폴더가 있습니다."},
        {"a template id in two folders", [] {
             auto l = library(2, 2);
             // library(2, 2) deals one template to each folder, so both index 0 entries exist and
             // the duplicate spans folders.
             l[1].templates[0].id = l[0].templates[0].id;
             return l;
         },
         "템플릿마다 ID가 달라야 하는데 같은 ID를 쓰는 템플릿이 있습니다(다른 폴더 포함)."},
        {"a folder and a template sharing an id", [] {
             auto l = library(1, 1);
             // Ids must be unique within their kind only, which is why this row is accepted.
             l[0].templates[0].id = l[0].id;
             return l;
         },
         nullptr},
        {"folder name of spaces and a line break", [] { return oneFolder({}, QStringLiteral(" \n\u3000")); }, "폴더 이름이 비어 있습니다."},
        {"folder name of 1,024 bytes", [&] { return oneFolder({}, hangul341 + u'a'); }, nullptr},
        {"folder name of 1,025 bytes ending in a space", [&] { return oneFolder({}, hangul341 + QStringLiteral("a ")); }, "폴더 이름은 1,024바이트(UTF-8)까지 쓸 수 있습니다."},
        {"template name of a tab", [] { return oneFolder({templateNamed(QStringLiteral("\t"), numberedId(2, 0))}); }, "템플릿 이름이 비어 있습니다."},
        {"template name of 1,025 bytes", [&] { return oneFolder({templateNamed(hangul341 + "ab", numberedId(2, 0))}); }, "템플릿 이름은 1,024바이트(UTF-8)까지 쓸 수 있습니다."},
        {"256 items", [] { return oneFolder({withItems(256)}); }, nullptr},
        {"257 items", [] { return oneFolder({withItems(257)}); }, "템플릿 하나에 서식 항목은 256개까지 저장할 수 있습니다."},
        {"128 types", [] { return oneFolder({withItems(1, 128)}); }, nullptr},
        {"129 types", [] { return oneFolder({withItems(1, 129)}); }, "서식 항목 하나에 형식은 128개까지 저장할 수 있습니다."},
        {"preview over 32 MiB", [] {
             SavedTemplate t = templateNamed(QStringLiteral("큰 미리보기"), numberedId(2, 0));
             // 32 MiB is 33,554,432 bytes, and this is one ASCII byte more.
             t.preview = QString(33554433, u'p');
             return oneFolder({t});
         },
         "템플릿 미리보기는 32MiB까지 저장할 수 있습니다."},
        {"text over 32 MiB in Hangul", [] {
             SavedTemplate t = templateNamed(QStringLiteral("큰 본문"), numberedId(2, 0));
             // 11,184,811 syllables times 3 bytes is one byte over, though the character count is
             // only a third of the limit.
             t.text = QString(11184811, QChar(0xAC00));  // 33,554,433 bytes
             return oneFolder({t});
         },
         "템플릿 본문은 32MiB까지 저장할 수 있습니다."},
    };
    QTemporaryDir dir;
    TemplateLibraryStore store(dir.path());
    const QString path = dir.path() + QStringLiteral("/TemplateLibrary.json");
    store.loadAndMigrate();
    const TemplateFolderList base = oneFolder({}, QStringLiteral("처음"));
    // Gives the first row, which is refused, a file whose bytes can be compared.
    store.save(base);
    QByteArray onDisk = test::readFile(path);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TemplateFolderList folders = row.make();
        try {
            const TemplateFolderList saved = store.save(folders);
            EXPECT_EQ(row.refusal, nullptr) << "saved although it breaks a limit";
            // Holds because the builders' dates are whole seconds, so a save has no fraction to
            // cut off.
            EXPECT_EQ(saved, folders);
            // Later refusals must leave this newly accepted library in place, not the one saved at
            // the start.
            onDisk = test::readFile(path);
            EXPECT_EQ(TemplateLibraryStore::decodeLibrary(onDisk), folders);
        } catch (const TemplateLibraryError& e) {
            // Stops the test here, because the next check would build a string from a null
            // refusal.
            ASSERT_NE(row.refusal, nullptr) << e.localizedDescription().toStdString();
            EXPECT_EQ(e.localizedDescription(), QString::fromUtf8(row.refusal));
            EXPECT_TRUE(e.isLimit());
            EXPECT_EQ(test::readFile(path), onDisk);  // nothing written
        }
    }
}

}  // namespace
}  // namespace qm
