// The import planner over the merge rules: identity against the library as it was,
// conflicts against the result, ids kept or reissued, and the ten counts.
#include "TemplateTestSupport.h"
#include "templates/TemplateImportError.h"
#include "templates/TemplateImportPlanner.h"
#include "templates/TemplateLibraryError.h"

namespace qm {
namespace {

using test::folderNamed;
using test::templateNamed;
using test::uuid;

// The ids differ in their last two digits, which is all that shape() prints. They stay clear of
// the low numbers from counter(), so 01 or 02 in an expected shape means an id that was reissued.
const QUuid P = uuid("00000000-0000-4000-8000-0000000000F1"), S = uuid("00000000-0000-4000-8000-0000000000F2"),
            S2 = uuid("00000000-0000-4000-8000-0000000000F3"), NEW = uuid("00000000-0000-4000-8000-0000000000F9"),
            a = uuid("00000000-0000-4000-8000-0000000000A1"), b = uuid("00000000-0000-4000-8000-0000000000B1"),
            c = uuid("00000000-0000-4000-8000-0000000000C1"), x = uuid("00000000-0000-4000-8000-0000000000E1"),
            y = uuid("00000000-0000-4000-8000-0000000000E2");

// Fresh ids are drawn in order: …0001, …0002, …
TemplateImportPlanner::NewUuid counter() {
    // The count is held by shared pointer so that copies of the returned function go on with one
    // sequence. A plain captured int would start again in each copy and hand out the same id
    // twice.
    auto n = std::make_shared<int>(0);
    return [n] { return uuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(++*n, 12, 10, QLatin1Char('0')).toLatin1()); };
}

// The order is that of the preview's fields: incoming folders and templates, name conflicts,
// renamed, replaced, skipped, id conflicts, reissued ids, then folders and templates in the
// result. Filling is by position, so reordering the struct would silently shift every expected
// row.
TemplateImportPreview counts(std::array<int64_t, 10> v) {
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
}

// name:id pairs of the folders, and of each folder's templates in brackets.
QString shape(const TemplateFolderList& folders) {
    // List order is kept, so a comparison of shapes also checks where folders and templates end
    // up. For example, S:f2[A:a1,D:b1] is one folder with two templates.
    QStringList out;
    for (const auto& f : folders) {
        QStringList ts;
        for (const auto& t : f.templates) ts << t.name + u':' + t.id.toString(QUuid::WithoutBraces).right(2);
        out << f.name + u':' + f.id.toString(QUuid::WithoutBraces).right(2) + QStringLiteral("[") + ts.join(u',') + u']';
    }
    return out.join(u' ');
}

struct Case {
    const char* name;
    TemplateFolderList current, incoming;
    ImportConflictPolicy policy;
    // Refused rows leave this and the counts empty, since only the message is compared for them.
    const char* expectedShape;  // empty when refused
    std::array<int64_t, 10> expectedCounts;
    const char* expectedError;
};

TEST(TemplateImportPlanner, EveryRuleByExample) {
    using enum ImportConflictPolicy;
    const auto t = [](const char* n, QUuid id) { return templateNamed(QString::fromUtf8(n), id); };
    const auto f = [](const char* n, QUuid id, std::vector<SavedTemplate> ts = {}) {
        return folderNamed(QString::fromUtf8(n), id, std::move(ts));
    };
    // The two ambiguous messages are for an incoming item whose id and name lead to different
    // existing items, or whose name fits several. The two repeated messages are for several
    // incoming items that would replace the same one.
    const char* ambiguousFolder = "가져온 폴더의 ID와 이름이 서로 다른 기존 폴더를 가리킵니다. 원본을 확인해 주세요.";
    const char* ambiguousTemplate = "가져온 템플릿의 ID와 이름이 서로 다른 기존 템플릿을 가리킵니다. 원본을 확인해 주세요.";
    const char* repeatedFolder = "가져온 여러 폴더가 같은 기존 폴더를 교체하려 합니다. 이름이나 ID를 정리한 뒤 다시 시도해 주세요.";
    const char* repeatedTemplate = "가져온 여러 템플릿이 같은 기존 템플릿을 교체하려 합니다. 이름이나 ID를 정리한 뒤 다시 시도해 주세요.";
    // In the row "by name, then id", A matches by name and takes the existing id a1 in place of
    // its own e1. D matches no name but carries b1, so it replaces B. C has no counterpart and is
    // dropped. That gives two id conflicts (the folder's f2 and b1) and one reissued id. In the
    // row "id of P only", a shared id without a shared name is no match, so the folder is added
    // under 01 and its template under 02: a folder draws its new id before its templates do.
    const std::vector<Case> cases{
        {"new folder", {f("P", P)}, {f("S", S, {t("A", x)})}, rename, "P:f1[] S:f2[A:e1]", {1, 1, 0, 0, 0, 0, 0, 0, 2, 1}, ""},
        {"id of P only: added with a fresh id", {f("P", P, {t("A", a)})}, {f("S", P, {t("B", a)})}, rename, "P:f1[A:a1] S:01[B:02]", {1, 1, 0, 0, 0, 0, 2, 2, 2, 2}, ""},
        {"id of P, name of S", {f("P", P), f("S", S)}, {f("S", P)}, skip, "", {}, ambiguousFolder},
        {"id of P, name of S, replace", {f("P", P), f("S", S)}, {f("S", P)}, replace, "", {}, ambiguousFolder},
        {"two current folders named S", {f("S", S), f("S", S2)}, {f("S", NEW)}, rename, "", {}, ambiguousFolder},
        {"rename numbers on the base", {f("S", S), f("S (2)", S2)}, {f("S", NEW, {t("A", a)})}, rename, "S:f2[] S (2):f3[] S (3):f9[A:a1]", {1, 1, 1, 1, 0, 0, 0, 0, 3, 1}, ""},
        {"rename: H twice", {f("P", P)}, {f("H", S), f("H", S2)}, rename, "P:f1[] H:f2[] H (2):f3[]", {2, 0, 1, 1, 0, 0, 0, 0, 3, 0}, ""},
        {"replace: H twice", {f("P", P)}, {f("H", S), f("H", S2)}, replace, "", {}, repeatedFolder},
        {"replace: the same existing folder twice", {f("H", S, {t("A", a)})}, {f("H", S, {t("A", x)}), f("H", S2, {t("B", y)})}, replace, "", {}, repeatedFolder},
        {"replace: by name, then id; unmatched dropped",
         {f("P", P), f("S", S, {t("A", a), t("B", b), t("C", c)})},
         {f("S", S, {t("A", x), t("D", b)})},
         replace,
         "P:f1[] S:f2[A:a1,D:b1]",
         {1, 2, 1, 0, 1, 0, 2, 1, 2, 2},
         ""},
        {"replace takes the folder's id", {f("S", S, {t("A", a)})}, {f("S", NEW, {t("A", a)})}, replace, "S:f2[A:a1]", {1, 1, 1, 0, 1, 0, 1, 1, 1, 1}, ""},
        {"replace: A carrying B's id", {f("S", S, {t("A", a), t("B", b)})}, {f("S", S, {t("A", b)})}, replace, "", {}, ambiguousTemplate},
        {"replace: two new names on one id", {f("S", S, {t("A", a), t("B", b)})}, {f("S", S, {t("X", b), t("Y", b)})}, replace, "", {}, repeatedTemplate},
        {"replace: a new template on another folder's id is reissued",
         {f("P", P, {t("K", c)}), f("S", S, {t("A", a), t("B", b)})},
         {f("S", S, {t("A", x), t("Z", y), t("N", c)})},
         replace,
         "P:f1[K:c1] S:f2[A:a1,Z:e2,N:01]",
         {1, 3, 1, 0, 1, 0, 2, 2, 2, 4},
         ""},
        {"skip everything", {f("P", P, {t("A", a)}), f("S", S)}, {f("P", NEW, {t("A", a), t("B", x)}), f("S", S)}, skip, "P:f1[A:a1] S:f2[]", {2, 2, 2, 0, 0, 2, 2, 0, 2, 1}, ""},
        {"two incoming folders on one id", {f("P", P)}, {f("S", NEW), f("T", NEW)}, rename, "P:f1[] S:f9[] T:01[]", {2, 0, 0, 0, 0, 0, 0, 1, 3, 0}, ""},
        {"decomposed Hangul clashes", {f("기도", S)}, {f("\u1100\u1175\u1103\u1169", NEW)}, rename, "기도:f2[] \u1100\u1175\u1103\u1169 (2):f9[]", {1, 0, 1, 1, 0, 0, 0, 0, 2, 0}, ""},
        {"no trimming", {f("S", S)}, {f("S ", NEW)}, rename, "S:f2[] S :f9[]", {1, 0, 0, 0, 0, 0, 0, 0, 2, 0}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        try {
            // A new counter for each row makes reissued ids start at 01 again, whatever the rows
            // before it used.
            const TemplateImportPlan plan = TemplateImportPlanner::make(k.current, k.incoming, k.policy, counter());
            // Reached only when planning succeeded, so a row that expects a refusal fails here.
            EXPECT_STREQ("", k.expectedError);
            EXPECT_EQ(shape(plan.folders), QString::fromUtf8(k.expectedShape));
            EXPECT_EQ(plan.preview, counts(k.expectedCounts));
        } catch (const TemplateImportError& e) {
            // A row that expects a plan has an empty error text, so an unexpected refusal fails
            // here and shows its message.
            EXPECT_EQ(e.localizedDescription(), QString::fromUtf8(k.expectedError));
        }
    }
}

TEST(TemplateImportPlanner, ImportedTemplatesKeepTheirContent) {
    // The incoming template shares the name A with the existing one but has the id x, so the match
    // can come from the name alone.
    SavedTemplate incoming = templateNamed(QStringLiteral("A"), x, QStringLiteral("새 본문"));
    // One day earlier, in milliseconds, so that a plan which kept the existing template's date
    // would be noticed.
    incoming.createdAt = test::march1(-86400000);
    incoming.pasteboardItems = {StoredPasteboardItem{{{QStringLiteral("public.rtf"), QByteArray("{\\rtf1}")}}}};
    const auto plan = TemplateImportPlanner::make({folderNamed(QStringLiteral("S"), S, {templateNamed(QStringLiteral("A"), a)})},
                                                  {folderNamed(QStringLiteral("S"), S, {incoming})},
                                                  ImportConflictPolicy::replace, counter());
    // A replacement takes everything from the imported template except the id, which stays that of
    // the template it replaces. References by id therefore still find it.
    SavedTemplate expected = incoming;
    expected.id = a;
    EXPECT_EQ(plan.folders, (TemplateFolderList{folderNamed(QStringLiteral("S"), S, {expected})}));
}

TEST(TemplateImportPlanner, AResultOverTheFolderLimitIsRefusedWithItsMessage) {
    TemplateFolderList current, incoming;
    // 600 existing and 1,500 incoming folders are each under the limit of 2,000, and only the
    // 2,100 of the result exceed it. The different name prefixes prevent name conflicts between
    // the two lists.
    for (uint32_t i = 0; i < 600; ++i) current.push_back(folderNamed(QStringLiteral("기존 %1").arg(i), test::numberedId(1, i)));
    for (uint32_t i = 0; i < 1500; ++i) incoming.push_back(folderNamed(QStringLiteral("새 %1").arg(i), test::numberedId(2, i)));
    try {
        TemplateImportPlanner::make(current, incoming, ImportConflictPolicy::rename);
        FAIL() << "planned 2,100 folders";
    } catch (const TemplateLibraryError& e) {
        // The limit is reported as a TemplateLibraryError, not a TemplateImportError, so a caller
        // of make() has to handle both types.
        EXPECT_EQ(e.localizedDescription(), QStringLiteral("폴더는 2,000개까지 저장할 수 있습니다."));
    }
}

TEST(TemplateImportPreview, SummaryText) {
    // Only the first eight counts appear in the sentence. The two totals of the result, 9 and 9
    // here, are left out.
    EXPECT_EQ(counts({2, 5, 1, 1, 0, 0, 0, 0, 9, 9}).summary(),
              QStringLiteral("불러오기 미리보기: 폴더 2개, 템플릿 5개, 이름 충돌 1개 (이름 변경 1, 교체 0, 건너뜀 0), ID 충돌 0개와 ID 재발급 0개."));
    // Counts are written without a thousands separator, 1200 and 34567, unlike the folder limit
    // message above with its 2,000.
    EXPECT_EQ(counts({1200, 34567, 3, 0, 2, 1, 12, 13, 0, 0}).summary(),
              QStringLiteral("불러오기 미리보기: 폴더 1200개, 템플릿 34567개, 이름 충돌 3개 (이름 변경 0, 교체 2, 건너뜀 1), ID 충돌 12개와 ID 재발급 13개."));
}

}  // namespace
}  // namespace qm
