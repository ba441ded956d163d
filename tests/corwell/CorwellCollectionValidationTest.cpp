// The collection's checks, in order, with their exact texts; and what fails as unreadable
// rather than invalid.
#include "CorwellTestCollection.h"
#include "corwell/CorwellSermonError.h"
#include "foundation/Json.h"
#include "foundation/Text.h"
#include <gtest/gtest.h>
#include <functional>
#include <limits>

using namespace qm;
using qm::test::sermonIn;
using qm::test::smallCollection;

namespace {

// One change to a valid collection and the text it must lead to. Because the start is valid, the
// reported check can be traced to that change.
struct ValidationRow {
    const char* name;
    std::function<void(CorwellSermonLibrary&)> change;
    const char* detail;  // nullptr: the collection passes
};

void PrintTo(const ValidationRow& row, std::ostream* os) { *os << row.name; }

// Gives the detail of the check that failed, or nothing if the collection passes. On the way it
// confirms for each failure that the kind is invalidResource and that the description is the fixed
// opening sentence followed by the detail.
std::optional<QString> validationDetail(const CorwellSermonLibrary& library) {
    try {
        CorwellSermonService::validate(library);
    } catch (const CorwellSermonError& e) {
        EXPECT_EQ(e.kind(), CorwellSermonError::Kind::invalidResource);
        EXPECT_EQ(e.description(), QStringLiteral("코웰 설교 자료를 확인하지 못했습니다. ") + e.detail());
        return e.detail();
    }
    return std::nullopt;
}

// The format is checked before anything else: with schema 2 and a wrong title together, this text
// is reported and the one about the counts is not.
const char* kFormat = "지원하지 않는 자료 형식입니다.";
const char* kCounts = "권수·설교 수·쪽수 정보가 원본과 다릅니다.";
const char* kNumbers = "설교 번호가 빠졌거나 중복되었습니다.";
const char* kVolumeTwice = "원본 권 정보가 중복되었습니다.";
const char* kVolumes = "원본 권별 정보가 올바르지 않습니다.";
// The number in the text is that of the failing sermon. The rows below change sermon 17, so they
// share this constant.
const char* kSermon17 = "17번 설교의 제목 또는 쪽 정보가 올바르지 않습니다.";

// Sets the range and the pages together but leaves the volume as it is, so the end page is still
// measured against the volume to which sermon 17 belongs.
void sermon17Pages(CorwellSermonLibrary& l, int64_t start, int64_t end, std::vector<CorwellSermonPage> pages) {
    auto& s = sermonIn(l, 17);
    s.startPage = start;
    s.endPage = end;
    s.pages = std::move(pages);
}

// Limits are tested from both sides: an end page of 384, the last of its volume, passes and 385
// fails. Page numbers must rise strictly and stay within the sermon's range, so 30 then 29 fails
// and so does 31 twice, but 21 and 33 within 20 to 40 pass, as gaps are allowed.
const ValidationRow kRows[] = {
    {"generated collection passes", [](CorwellSermonLibrary&) {}, nullptr},
    {"schema 2 and a wrong title: only the format", [](CorwellSermonLibrary& l) { l.schemaVersion = 2; l.title = "x"; }, kFormat},
    {"title with a trailing space", [](CorwellSermonLibrary& l) { l.title = QStringLiteral("코웰 설교전집 "); }, kCounts},
    {"title in decomposed Hangul is the same title",
     [](CorwellSermonLibrary& l) { l.title = text::nfd(QStringLiteral("코웰 설교전집")); }, nullptr},
    {"sermonCount 149", [](CorwellSermonLibrary& l) { l.sermonCount = 149; }, kCounts},
    {"pageCount 2679", [](CorwellSermonLibrary& l) { l.pageCount = 2679; }, kCounts},
    {"six volumes", [](CorwellSermonLibrary& l) { l.sourceVolumes.pop_back(); }, kCounts},
    {"149 sermons", [](CorwellSermonLibrary& l) { l.sermons.pop_back(); }, kCounts},
    {"150 missing and 7 twice", [](CorwellSermonLibrary& l) { sermonIn(l, 150).number = 7; }, kNumbers},
    {"numbers 0 to 149", [](CorwellSermonLibrary& l) { sermonIn(l, 150).number = 0; }, kNumbers},
    {"two volumes numbered 3", [](CorwellSermonLibrary& l) { l.sourceVolumes[3].volume = 3; }, kVolumeTwice},
    {"volume pages sum to 2679", [](CorwellSermonLibrary& l) { l.sourceVolumes[6].pageCount -= 1; }, kVolumes},
    {"volumes numbered 2 to 8",
     [](CorwellSermonLibrary& l) { for (auto& v : l.sourceVolumes) v.volume += 1; }, kVolumes},
    {"volume pages that wrap around to 2680",
     [](CorwellSermonLibrary& l) {
         // The other volumes are zeroed so that the three values set next make up the whole sum.
         for (auto& v : l.sourceVolumes) v.pageCount = 0;
         // Twice the largest 64-bit value is 2^64 - 2, and adding 2682 makes 2^64 + 2680. A sum
         // that wrapped would come out at exactly the expected 2680, so the check must not rely on
         // plain addition.
         l.sourceVolumes[0].pageCount = std::numeric_limits<int64_t>::max();
         l.sourceVolumes[1].pageCount = std::numeric_limits<int64_t>::max();
         l.sourceVolumes[2].pageCount = 2682;  // the three add up to 2^64 + 2680
     },
     kVolumes},
    {"sermon 17 pages 30 then 29",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 29, 30, {{30, "가."}, {29, "나."}}); }, kSermon17},
    {"sermon 17 page 31 twice",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 29, 32, {{31, "가."}, {31, "나."}}); }, kSermon17},
    {"sermon 17 page outside its range",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 29, 30, {{29, "가."}, {31, "나."}}); }, kSermon17},
    {"sermon 17 page before its range",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 29, 30, {{28, "가."}, {29, "나."}}); }, kSermon17},
    {"sermon 17 page of only spaces and line breaks",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 29, 30, {{29, "가."}, {30, " \n\t\u3000"}}); }, kSermon17},
    {"sermon 17 endPage beyond its volume",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 380, 385, {{380, "가."}}); }, kSermon17},
    {"sermon 17 endPage at its volume's last page",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 380, 384, {{380, "가."}, {384, "나."}}); }, nullptr},
    {"sermon 17 startPage 0", [](CorwellSermonLibrary& l) { sermon17Pages(l, 0, 2, {{1, "가."}}); }, kSermon17},
    {"sermon 17 startPage after endPage",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 31, 30, {{30, "가."}}); }, kSermon17},
    {"sermon 17 without pages", [](CorwellSermonLibrary& l) { sermon17Pages(l, 29, 30, {}); }, kSermon17},
    {"sermon 17 blank title", [](CorwellSermonLibrary& l) { sermonIn(l, 17).koreanTitle = QStringLiteral(" \n"); }, kSermon17},
    {"sermon 17 in volume 8", [](CorwellSermonLibrary& l) { sermonIn(l, 17).volume = 8; }, kSermon17},
    {"sermon 17 pages with gaps in its range",
     [](CorwellSermonLibrary& l) { sermon17Pages(l, 20, 40, {{21, "가."}, {33, "나."}}); }, nullptr},
    {"sermons 17 and 5 fail: 5 comes first in the file",
     [](CorwellSermonLibrary& l) { sermonIn(l, 17).koreanTitle.clear(); sermonIn(l, 5).koreanTitle.clear(); },
     "5번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."},
    {"sermons 17 and 5 fail: 17 comes first in the file",
     [](CorwellSermonLibrary& l) {
         sermonIn(l, 17).koreanTitle.clear();
         sermonIn(l, 5).koreanTitle.clear();
         // Both sermons are looked up by number before the swap, which then exchanges the whole
         // records. The report must follow the order of the array and not that of the numbers, so
         // it names 17.
         std::swap(sermonIn(l, 17), sermonIn(l, 5));  // 17 now stands where 5 stood
     },
     kSermon17},
    {"sermons in another order pass",
     [](CorwellSermonLibrary& l) { std::reverse(l.sermons.begin(), l.sermons.end()); }, nullptr},
};

class CollectionValidation : public ::testing::TestWithParam<ValidationRow> {};

TEST_P(CollectionValidation, FirstFailedCheckGivesItsText) {
    // Each row changes its own copy, so no change carries over into the next.
    CorwellSermonLibrary library = smallCollection();
    GetParam().change(library);
    const auto detail = validationDetail(library);
    // A null detail marks a row that must pass, and is tested first because no string can be made
    // from it.
    if (GetParam().detail) EXPECT_EQ(detail, QString::fromUtf8(GetParam().detail));
    else EXPECT_EQ(detail, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Rows, CollectionValidation, ::testing::ValuesIn(kRows));

// Building a service from a library already in memory runs the same checks as loading one from a
// file, and a failure leaves no service behind.
TEST(CollectionValidation, ServiceIsNotBuiltOverAnInvalidCollection) {
    CorwellSermonLibrary library = smallCollection();
    // The rest of the collection stays valid, so the text must name sermon 42.
    sermonIn(library, 42).pages.clear();
    try {
        CorwellSermonService service(std::move(library));
        FAIL() << "built";
    } catch (const CorwellSermonError& e) {
        EXPECT_EQ(e, CorwellSermonError::invalidResource(QStringLiteral("42번 설교의 제목 또는 쪽 정보가 올바르지 않습니다.")));
    }
}

// ---- decoding --------------------------------------------------------------------------

json::JsonValue& member(json::JsonValue& object, const QString& key) {
    // Returns a reference into the object, so changes made through it reach the tree that is
    // written out later.
    for (auto& m : object.members())
        if (m.first == key) return m.second;
    // Throws instead of adding the key. A misspelled key in a row then stops the test and cannot
    // leave the collection unchanged unnoticed.
    throw std::logic_error("no such key");
}

// The index is the position in the array, counted from 0, and not the sermon number: position 16
// holds sermon 17.
json::JsonValue& sermonValue(json::JsonValue& root, int index) { return member(root, "sermons").items()[size_t(index)]; }

// Takes the key out altogether, which differs from setting it to null. Naming a key that is absent
// changes nothing.
void removeKey(json::JsonValue& object, const QString& key) {
    auto& members = object.members();
    members.erase(std::remove_if(members.begin(), members.end(), [&](const auto& m) { return m.first == key; }),
                  members.end());
}

// One change to the JSON tree before it is written, with the place where decoding must stop.
struct DecodeRow {
    const char* name;
    std::function<void(json::JsonValue&)> change;
    const char* path;  // key path of the decoding error
};

void PrintTo(const DecodeRow& row, std::ostream* os) { *os << row.name; }

// Paths join keys with dots and give array positions in brackets, counted from 0. The volume
// number 9223372036854775808 is 2^63, one more than a signed 64-bit integer can hold. A wrong type
// is refused even for the optional English title, and null is refused where a value is required.
const DecodeRow kUnreadable[] = {
    {"a sermon number given as a string",
     [](json::JsonValue& r) { sermonValue(r, 16).insert("number", json::JsonValue::string("17")); }, "sermons[16].number"},
    {"a sermon without pages", [](json::JsonValue& r) { removeKey(sermonValue(r, 16), "pages"); }, "sermons[16].pages"},
    {"a sermon number of 1.5",
     [](json::JsonValue& r) { sermonValue(r, 16).insert("number", json::JsonValue::numberText("1.5")); },
     "sermons[16].number"},
    {"a volume number beyond 64 bits",
     [](json::JsonValue& r) { sermonValue(r, 0).insert("volume", json::JsonValue::numberText("9223372036854775808")); },
     "sermons[0].volume"},
    {"a page number of true",
     [](json::JsonValue& r) { member(sermonValue(r, 3), "pages").items()[1].insert("page", json::JsonValue::boolean(true)); },
     "sermons[3].pages[1].page"},
    {"a required key of null", [](json::JsonValue& r) { sermonValue(r, 2).insert("koreanTitle", json::JsonValue()); },
     "sermons[2].koreanTitle"},
    {"an English title of a number",
     [](json::JsonValue& r) { sermonValue(r, 2).insert("englishTitle", json::JsonValue::integer(5)); },
     "sermons[2].englishTitle"},
    {"no schemaVersion", [](json::JsonValue& r) { removeKey(r, "schemaVersion"); }, "schemaVersion"},
    {"sourceVolumes an object",
     [](json::JsonValue& r) { r.insert("sourceVolumes", json::JsonValue::object()); }, "sourceVolumes"},
};

// Unknown keys are placed both at the top and inside a sermon. For the optional title, null and a
// missing key must both decode to no value, while a real string is kept.
TEST(CollectionDecoding, UnknownKeysAreIgnoredAndNullEqualsAbsent) {
    json::JsonValue root = synthetic::corwellCollection({.pageLength = 40});
    root.insert("comment", json::JsonValue::string("extra"));
    sermonValue(root, 0).insert("englishTitle", json::JsonValue());
    removeKey(sermonValue(root, 1), "englishTitle");
    sermonValue(root, 2).insert("englishTitle", json::JsonValue::string("Kept"));
    sermonValue(root, 3).insert("footnotes", json::JsonValue::array({json::JsonValue::integer(1)}));
    // Runs the checks as well as the decoding, so the extra keys must not upset either.
    const auto library = CorwellSermonService::decodeAndValidate(json::write(root));
    EXPECT_EQ(library.sermons[0].englishTitle, std::nullopt);
    EXPECT_EQ(library.sermons[1].englishTitle, std::nullopt);
    EXPECT_EQ(library.sermons[2].englishTitle, QStringLiteral("Kept"));
}

class UnreadableCollection : public ::testing::TestWithParam<DecodeRow> {};

// The same bytes go through two layers: the decoder reports the path of the fault, and the service
// turns that into its general unreadable error without the path.
TEST_P(UnreadableCollection, FailsAsUnreadableWithTheKeyPathOfTheFault) {
    json::JsonValue root = synthetic::corwellCollection({.pageLength = 40});
    GetParam().change(root);
    const QByteArray bytes = json::write(root);
    try {
        // Called directly because the path is visible only at this level.
        CorwellSermonLibrary::decode(bytes);
        FAIL() << "decoded";
    } catch (const json::JsonDecodeError& e) {
        EXPECT_EQ(e.path(), QString::fromUtf8(GetParam().path));
    }
    try {
        CorwellSermonService::decodeAndValidate(bytes);
        FAIL() << "decoded";
    } catch (const CorwellSermonError& e) {
        // Each row gives this same error, whichever key was at fault.
        EXPECT_EQ(e, CorwellSermonError::unreadableResource());
        EXPECT_EQ(e.description(), QStringLiteral("코웰 설교 자료를 읽지 못했습니다. 앱을 다시 설치해 주세요."));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadableCollection, ::testing::ValuesIn(kUnreadable));

TEST(CollectionDecoding, MalformedJsonIsUnreadable) {
    // An object that breaks off, an array where an object is expected, no input, and a number with
    // a leading zero, which JSON does not allow.
    for (const QByteArray& bytes : {QByteArray("{\"schemaVersion\": 1,"), QByteArray("[]"), QByteArray(""),
                                    QByteArray("{\"schemaVersion\": 01}")}) {
        try {
            CorwellSermonService::decodeAndValidate(bytes);
            // Records the failure without leaving the test, so the remaining inputs are still
            // tried.
            ADD_FAILURE() << bytes.constData();
        } catch (const CorwellSermonError& e) {
            EXPECT_EQ(e, CorwellSermonError::unreadableResource()) << bytes.constData();
        }
    }
}

}  // namespace
