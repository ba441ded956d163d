// Value types that carry host content and outcomes, and their stored JSON forms.
#include "host-automation/DocumentTextRange.h"
#include "host-automation/ScrivelInsertionError.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include <gtest/gtest.h>
#include <QSet>

namespace qm {
namespace {

// The texts passed here are well-formed JSON, so a throw in these tests comes from fromJson
// refusing the shape or the base64, not from the parser.
StoredPasteboardItem decodeItem(const char* text) {
    auto value = json::parse(QByteArray(text));
    return StoredPasteboardItem::fromJson(json::JsonNode(value));
}

TEST(StoredPasteboardItem, RoundTripsEveryTypeAsBase64) {
    // The payloads cover ASCII, UTF-8, raw bytes and no bytes at all. The explicit length 3
    // matters: without it QByteArray would stop at the leading zero byte and hold nothing.
    StoredPasteboardItem item({{QStringLiteral("public.rtf"), QByteArray("{\\rtf1}")},
                               {QStringLiteral("public.utf8-plain-text"), QStringLiteral("말씀").toUtf8()},
                               {QStringLiteral("com.orvane.scw.native"), QByteArray("\x00\xff\x01", 3)},
                               {QStringLiteral("public.tiff"), QByteArray()}});
    const QByteArray written = json::write(item.toJson());
    // Reading back from the written bytes, not from the toJson() tree, puts the text form itself
    // under test.
    auto tree = json::parse(written);
    auto types = json::JsonNode(tree)["dataByType"];
    EXPECT_EQ(json::JsonNode(tree).keys(), QStringList{"dataByType"});
    // Seven bytes need twelve base64 characters, two of them padding.
    EXPECT_EQ(types["public.rtf"].toString(), QStringLiteral("e1xydGYxfQ=="));
    // 00 ff 01 splits into the six-bit groups 0, 15, 60 and 1, which are A, P, 8 and B.
    EXPECT_EQ(types["com.orvane.scw.native"].toString(), QStringLiteral("AP8B"));
    // A type without bytes keeps its entry as an empty string; dropping it would break the
    // equality below.
    EXPECT_EQ(types["public.tiff"].toString(), QString());
    EXPECT_EQ(StoredPasteboardItem::fromJson(json::JsonNode(tree)), item);
}

TEST(StoredPasteboardItem, EmptyItemIsAnEmptyObject) {
    StoredPasteboardItem empty;
    // The key is written even when there is nothing under it, because decoding refuses an object
    // without it.
    EXPECT_EQ(json::write(empty.toJson()), QByteArray(R"({"dataByType":{}})"));
    EXPECT_EQ(decodeItem(R"({"dataByType":{}})"), empty);
}

TEST(StoredPasteboardItem, DecodingRequiresAnObjectOfBase64Strings) {
    // The last three rows show how strict the base64 is: AP8 lacks its closing "=", AP8B is
    // followed by a line break, and the last holds a character outside ASCII.
    const char* bad[] = {
        R"({})",
        R"({"dataByType":null})",
        R"({"dataByType":[]})",
        R"({"dataByType":{"public.rtf":5}})",
        R"({"dataByType":{"public.rtf":"not base64!"}})",
        R"({"dataByType":{"public.rtf":"AP8"}})",
        R"({"dataByType":{"public.rtf":"AP8B\n"}})",
        R"({"dataByType":{"public.rtf":"AP\u00ff="}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(decodeItem(text), json::JsonDecodeError);
    }
    // Unknown keys beside dataByType are ignored, and the type name is not checked.
    auto item = decodeItem(R"({"dataByType":{"x":"AP8B"},"extra":1})");
    EXPECT_EQ(item.dataByType.at("x"), QByteArray("\x00\xff\x01", 3));
}

TEST(StoredPasteboardItem, EqualityAndHashIgnoreTypeOrder) {
    auto a = decodeItem(R"({"dataByType":{"public.rtf":"AQ==","public.html":"Ag=="}})");
    auto b = decodeItem(R"({"dataByType":{"public.html":"Ag==","public.rtf":"AQ=="}})");
    auto c = decodeItem(R"({"dataByType":{"public.html":"Ag==","public.rtf":"Aw=="}})");
    auto d = decodeItem(R"({"dataByType":{"public.html":"Ag=="}})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    // Equal items need equal hashes for the set to merge them: a and b collapse into one, so four
    // insertions leave three.
    QSet<StoredPasteboardItem> set{a, b, c, d};
    EXPECT_EQ(set.size(), 3);
}

TEST(DocumentTextRange, StoredFormAndUncheckedDecoding) {
    DocumentTextRange r{12, 3};
    json::WriteOptions inOrder;
    // Sorted keys would put "length" before "location"; switching that off shows the order in
    // which toJson adds them.
    inOrder.sortKeys = false;
    EXPECT_EQ(json::write(r.toJson(), inOrder), QByteArray(R"({"location":12,"length":3})"));
    // Decoding accepts negative numbers, so whoever uses a decoded range must check its bounds
    // against the document.
    auto tree = json::parse(R"({"length":-2,"location":-5})");
    EXPECT_EQ(DocumentTextRange::fromJson(json::JsonNode(tree)), (DocumentTextRange{-5, -2}));
    // A fraction is refused instead of being rounded, and a missing length does not default to
    // zero.
    auto fraction = json::parse(R"({"location":1.5,"length":1})");
    EXPECT_THROW(DocumentTextRange::fromJson(json::JsonNode(fraction)), json::JsonDecodeError);
    auto missing = json::parse(R"({"location":1})");
    EXPECT_THROW(DocumentTextRange::fromJson(json::JsonNode(missing)), json::JsonDecodeError);
    // The same two numbers swapped must hash differently, which a plain sum or xor of the fields
    // would not give.
    EXPECT_NE(qHash(DocumentTextRange{1, 2}), qHash(DocumentTextRange{2, 1}));
}

TEST(ScrivelWriteState, RawValuesAreTheCaseNames) {
    // Matching is exact: another letter case, a leading space or an empty string gives no state.
    const std::pair<const char*, std::optional<ScrivelWriteState>> rows[] = {
        {"confirmed", ScrivelWriteState::confirmed},
        {"sentUnconfirmed", ScrivelWriteState::sentUnconfirmed},
        {"failed", ScrivelWriteState::failed},
        {"Confirmed", std::nullopt},
        {"sentunconfirmed", std::nullopt},
        {"FAILED", std::nullopt},
        {"", std::nullopt},
        {" failed", std::nullopt},
    };
    for (const auto& [raw, state] : rows) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(scrivelWriteStateFromRawValue(QString::fromUtf8(raw)), state);
        if (state) {
            EXPECT_EQ(rawValue(*state), QString::fromUtf8(raw));
            EXPECT_EQ(json::write(toJson(*state)), QByteArray("\"") + raw + "\"");
            auto tree = json::parse(json::write(toJson(*state)));
            EXPECT_EQ(scrivelWriteStateFromJson(json::JsonNode(tree)), *state);
        }
    }
    // The raw-value lookup reports an unknown name as nullopt, while the JSON decoder throws for
    // it.
    auto unknown = json::parse(R"("Failed")");
    EXPECT_THROW(scrivelWriteStateFromJson(json::JsonNode(unknown)), json::JsonDecodeError);
}

TEST(ScrivelWriteResult, AbsentRangeDiffersFromAnEmptyRange) {
    const QString message = QStringLiteral("문서에서 삽입 결과를 확인해 주세요.");
    // These two differ only in the range: nullopt means no range is given, while {0, 0} is a real,
    // empty range at the start.
    ScrivelWriteResult none{ScrivelWriteState::sentUnconfirmed, message, std::nullopt};
    ScrivelWriteResult empty{ScrivelWriteState::sentUnconfirmed, message, text::Utf16Range{0, 0}};
    EXPECT_NE(none, empty);
    EXPECT_EQ(empty, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, message, text::Utf16Range{0, 0}}));
    EXPECT_NE(empty, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, message, text::Utf16Range{0, 1}}));
    EXPECT_NE(none, (ScrivelWriteResult{ScrivelWriteState::confirmed, message, std::nullopt}));
    EXPECT_NE(none, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, QString(), std::nullopt}));
}

TEST(ScrivelInsertionError, KoreanTexts) {
    const std::pair<ScrivelInsertionError, const char*> rows[] = {
        {ScrivelInsertionError::unavailableContext,
         "문서 전문·선택 위치·편집 가능 상태를 확인하지 못했습니다. 인용 복사를 사용해 주세요."},
        {ScrivelInsertionError::expiredToken, "이미 사용했거나 취소된 문서 미리보기입니다. 새 미리보기를 준비해 주세요."},
        {ScrivelInsertionError::clipboardFailed, "붙여넣을 내용을 준비하지 못해 문서 입력을 중단했습니다."},
        {ScrivelInsertionError::unresolvedFormatting,
         "검토한 인용 서식을 그대로 적용할 수 없어 문서 입력을 중단했습니다."},
    };
    // Both sides are compared as UTF-8 bytes, so changing a single space or full stop in a text
    // means changing its row here.
    for (const auto& [error, text] : rows) EXPECT_EQ(localizedDescription(error).toUtf8(), QByteArray(text));
}

}  // namespace
}  // namespace qm
