// The collection checks that a data pack's sermon collection passes before it is installed.
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonLibrary.h"
#include "corwell/CorwellSermonService.h"
#include "foundation/Json.h"

#include <functional>
#include <gtest/gtest.h>

namespace qm {
namespace {

// 150 sermons, one page each, spread over seven volumes of 383 pages (the last 382).
CorwellSermonLibrary validLibrary() {
    // The library has to pass validation as it stands, because the rejection rows break it in
    // small ways and expect the refusal to come from that change alone. The totals must stay in
    // step with the lists.
    CorwellSermonLibrary library;
    library.schemaVersion = 1;
    library.title = QStringLiteral("코웰 설교전집");
    library.sermonCount = 150;
    library.pageCount = 2680;
    // Six volumes of 383 pages and one of 382 give 2,298 + 382 = 2,680, the pageCount set above.
    for (int v = 1; v <= 7; ++v) library.sourceVolumes.push_back({v, v == 7 ? 382 : 383, QStringLiteral("ab")});
    for (int n = 1; n <= 150; ++n) {
        CorwellSermon s;
        s.number = n;
        // Sermons go round the volumes in turn, and each full round moves ten pages on. Sermon 17
        // lands in volume 3 on pages 21 to 26; sermon 150 ends on page 216, well inside its
        // volume.
        s.volume = (n - 1) % 7 + 1;
        s.startPage = (n - 1) / 7 * 10 + 1;
        s.endPage = s.startPage + 5;
        s.koreanTitle = QStringLiteral("설교 %1").arg(n);
        s.pages = {{s.startPage, QStringLiteral("첫 쪽")}, {s.startPage + 2, QStringLiteral("셋째 쪽")}};  // a gap is allowed
        library.sermons.push_back(s);
    }
    return library;
}

// Returns nullopt for an accepted library, otherwise the error's text. Only CorwellSermonError is
// caught, so another exception escapes and fails the test. After a wrong kind the text is still
// returned, since EXPECT does not stop the function.
std::optional<QString> refusal(const CorwellSermonLibrary& library) {
    try {
        CorwellSermonService::validate(library);
        return std::nullopt;
    } catch (const CorwellSermonError& e) {
        EXPECT_EQ(e.kind(), CorwellSermonError::Kind::invalidResource);
        return e.description();
    }
}

// Returns a reference into the library, so a row's edit stays in it. The lookup goes by number and
// not by index, and throws when no sermon has that number.
CorwellSermon& validationSermon(CorwellSermonLibrary& l, int number) {
    for (auto& s : l.sermons)
        if (s.number == number) return s;
    throw std::out_of_range("no such sermon");
}

TEST(CorwellSermonValidation, EachCheckWithItsText) {
    const QString prefix = QStringLiteral("코웰 설교 자료를 확인하지 못했습니다. ");
    struct Row {
        const char* what;
        std::function<void(CorwellSermonLibrary&)> mutate;
        QString detail;
    };
    // The first row breaks two things and expects only the schema text, so that check comes first.
    // Sermon 17 covers pages 21 to 26 of a 383-page volume: page 27 is outside its range, and an
    // end page of 384 is one too many.
    const std::vector<Row> rows{
        {"schema 2 and a wrong title: only the schema", [](auto& l) { l.schemaVersion = 2; l.title = "x"; }, "지원하지 않는 자료 형식입니다."},
        {"a title with a trailing space", [](auto& l) { l.title += ' '; }, "권수·설교 수·쪽수 정보가 원본과 다릅니다."},
        {"2,679 pages", [](auto& l) { l.pageCount = 2679; }, "권수·설교 수·쪽수 정보가 원본과 다릅니다."},
        {"six volumes", [](auto& l) { l.sourceVolumes.pop_back(); }, "권수·설교 수·쪽수 정보가 원본과 다릅니다."},
        {"149 sermons", [](auto& l) { l.sermons.pop_back(); }, "권수·설교 수·쪽수 정보가 원본과 다릅니다."},
        {"150 missing and 7 twice", [](auto& l) { validationSermon(l, 150).number = 7; }, "설교 번호가 빠졌거나 중복되었습니다."},
        {"two volumes numbered 3", [](auto& l) { l.sourceVolumes[3].volume = 3; }, "원본 권 정보가 중복되었습니다."},
        {"volumes 1 to 6 and 8", [](auto& l) { l.sourceVolumes[6].volume = 8; }, "원본 권별 정보가 올바르지 않습니다."},
        {"volume pages summing to 2,679", [](auto& l) { l.sourceVolumes[0].pageCount = 382; }, "원본 권별 정보가 올바르지 않습니다."},
        {"pages 30 then 29", [](auto& l) { auto& s = validationSermon(l, 17); s.pages = {{s.startPage + 1, "a"}, {s.startPage, "b"}}; },
         "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"a page given twice", [](auto& l) { auto& s = validationSermon(l, 17); s.pages = {{s.startPage, "a"}, {s.startPage, "b"}}; },
         "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"a page outside the range", [](auto& l) { auto& s = validationSermon(l, 17); s.pages.push_back({s.endPage + 1, "c"}); },
         "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"a page of only spaces", [](auto& l) { validationSermon(l, 17).pages[1].text = " \n\t\u3000"; },
         "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"an end page beyond the volume", [](auto& l) { validationSermon(l, 17).endPage = 384; }, "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"an end before the start", [](auto& l) { auto& s = validationSermon(l, 17); s.endPage = s.startPage - 1; },
         "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"a blank title", [](auto& l) { validationSermon(l, 17).koreanTitle = "  "; }, "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"no pages", [](auto& l) { validationSermon(l, 17).pages.clear(); }, "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"a volume that does not exist", [](auto& l) { validationSermon(l, 17).volume = 9; }, "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
        {"sermons 17 and 5 both wrong: the first in the file",
         [](auto& l) {
             validationSermon(l, 17).koreanTitle.clear();
             validationSermon(l, 5).koreanTitle.clear();
             // Index 4 held sermon 5 and index 16 sermon 17. Naming 17 in the refusal shows that
             // the report follows list order, not the lowest number.
             std::swap(l.sermons[4], l.sermons[16]);  // 17 now comes first
         },
         "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
    };
    for (const Row& row : rows) {
        CorwellSermonLibrary library = validLibrary();
        row.mutate(library);
        EXPECT_EQ(refusal(library), prefix + row.detail) << row.what;
    }
    // The unchanged library must pass, or the refusals above could have a cause other than the
    // row's edit.
    EXPECT_EQ(refusal(validLibrary()), std::nullopt);
}

TEST(CorwellSermonValidation, DecodingIsStrictAboutTypesAndTakesNullAsAbsent) {
    // englishTitle is an explicit null while scripture has no key at all, and decoding accepts
    // both.
    const QByteArray sermon = R"({"number":1,"volume":1,"startPage":1,"endPage":2,"koreanTitle":"가",)"
                              R"("englishTitle":null,"pages":[{"page":1,"text":"본문"}]})";
    // The text stops inside the open sermons array, so each use appends a sermon and the closing
    // brackets. It declares 150 sermons but gets one: decoding does not compare the counts,
    // validate does.
    const QByteArray head = R"({"schemaVersion":1,"title":"코웰 설교전집","sermonCount":150,"pageCount":2680,)"
                            R"("sourceVolumes":[{"volume":1,"pageCount":383,"sha256":"x"}],"sermons":[)";
    const auto library = CorwellSermonLibrary::decode(head + sermon + "]}");
    ASSERT_EQ(library.sermons.size(), 1u);
    EXPECT_EQ(library.sermons[0].englishTitle, std::nullopt);
    EXPECT_EQ(library.sermons[0].pages, (std::vector<CorwellSermonPage>{{1, "본문"}}));
    EXPECT_EQ(library.sourceVolumes, (std::vector<CorwellSourceVolume>{{1, 383, "x"}}));

    QByteArray noPages = sermon;
    // The leading comma goes too, so the JSON stays well formed and the missing key alone causes
    // the failure.
    noPages.replace(R"(,"pages":[{"page":1,"text":"본문"}])", "");
    QByteArray textNumber = sermon;
    textNumber.replace(R"("number":1)", R"("number":"1")");
    // The lone brace makes the whole text malformed, which surfaces as the same exception type as
    // a missing key or a wrong value type.
    for (const QByteArray& broken : {noPages, textNumber, QByteArray("{")})
        EXPECT_THROW(CorwellSermonLibrary::decode(head + broken + "]}"), json::JsonDecodeError) << broken.toStdString();
}

}  // namespace
}  // namespace qm
