// The settings file: always binary out, any property-list format in, size and shape checks.
#include "SettingsBackupFixtures.h"

#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/Plist.h"
#include <cerrno>
#include <gtest/gtest.h>
#include <new>
#include "TestSupport.h"

using namespace qm;
using namespace qm::sbtest;

namespace {

// Gives the message a user would see for these bytes, or "decoded" when they are accepted. No
// expected message equals that word, so a file accepted by mistake fails the comparison.
QString failureText(const QByteArray& bytes) {
    try {
        SettingsBackupStore::decode(bytes);
        return u("decoded");
    } catch (...) {
        // The description is made inside the handler, because current_exception is null once the
        // handler is left.
        return settingsBackupErrorDescription(std::current_exception());
    }
}

// Builds a settings file as XML by plain concatenation. The version is inserted as a whole
// element, so a row can vary its type as well as its number, while the format goes in as text.
// Nothing is escaped or converted, so bytes that are not UTF-8 reach the decoder as given. The
// extra futureEntry shows that an unknown entry at the top level is ignored, unlike an unknown key
// among the values.
QByteArray xmlFile(const char* format, const char* version, const char* values) {
    // Starting from a QByteArray makes each + join bytes; two plain char pointers cannot be added.
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>format</key><string>)") +
           format + R"(</string>
<key>version</key>)" +
           version + R"(
<key>createdAt</key><date>2026-12-16T09:30:00Z</date>
<key>values</key><dict>)" +
           values + R"(</dict>
<key>futureEntry</key><string>ignored</string>
</dict></plist>)";
}

// One text serves a wrong format, a wrong version and a refused value alike, so it does not tell
// which of them was found.
const QString invalidText = QStringLiteral("이 앱에서 읽을 수 있는 설정 백업이 아닙니다. 기존 설정은 유지됩니다.");
const QString tooLargeText = QStringLiteral("설정 백업이 4MB 한도를 넘습니다.");

}  // namespace

// The file is decoded once through the store and once as a bare property list, because decode
// returns just the values and the format, version and creation time have to be read from the root.
TEST(SettingsBackupCodec, WritesBinaryAndReadsItBack) {
    // A fixed time is passed in so that the stored createdAt can be compared exactly.
    const QDateTime created = QDateTime::fromString(u("2026-12-16T09:30:00Z"), Qt::ISODate);
    const QByteArray bytes = SettingsBackupStore::encode(typicalValues(), created);
    // The signature at the start of a binary property list.
    EXPECT_TRUE(bytes.startsWith("bplist00"));
    EXPECT_EQ(SettingsBackupStore::decode(bytes), typicalValues());
    const plist::PlistValue root = plist::deserialize(bytes);
    EXPECT_EQ(QM_VALUE(root.find(u("format"))).toString(), u("QuillmereSettings"));
    // The type is checked apart from the number, since a version written as a real 1.0 would also
    // be accepted on reading.
    EXPECT_EQ(QM_VALUE(root.find(u("version"))).type(), plist::PlistType::Integer);
    EXPECT_EQ(QM_VALUE(root.find(u("version"))).toInt(), 1);
    EXPECT_EQ(QM_VALUE(root.find(u("createdAt"))).toDate(), created);
    // A Boolean stays a Boolean and an integer an integer through the file.
    const Values back = SettingsBackupStore::decode(bytes);
    // The type matters beyond the value: validation refuses an integer 1 under a Boolean key, so a
    // file that blurred the two could not be restored.
    EXPECT_EQ(back.at(u("bibleIncludesVerseNumbers")).type(), plist::PlistType::Bool);
    EXPECT_EQ(back.at(u("headerBibleTextSize")).type(), plist::PlistType::Integer);
    // An empty backup is a valid file.
    EXPECT_TRUE(SettingsBackupStore::decode(SettingsBackupStore::encode({})).empty());
}

TEST(SettingsBackupCodec, ReadsXml) {
    const Values expected{{u("sermonDefaultFontName"), u("나눔명조")},
                          {u("bibleIncludesVerseNumbers"), true},
                          {u("sermonDefaultFontSize"), 11.5}};
    const char* values =
        "<key>sermonDefaultFontName</key><string>나눔명조</string><key>bibleIncludesVerseNumbers</key><true/>"
        "<key>sermonDefaultFontSize</key><real>11.5</real>";
    // The version is compared as a number, so the integer 1 and the real 1.0 both pass, while a
    // Boolean true is refused in the next test.
    EXPECT_EQ(SettingsBackupStore::decode(xmlFile("QuillmereSettings", "<integer>1</integer>", values)), expected);
    EXPECT_EQ(SettingsBackupStore::decode(xmlFile("QuillmereSettings", "<real>1.0</real>", values)), expected);
}

TEST(SettingsBackupCodec, RefusesWhatIsNotASettingsFile) {
    struct Row {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // The xmlFile rows each change one thing in a file that would otherwise decode, so the refusal
    // can be put down to that change. Three messages are told apart: bytes that cannot be parsed,
    // a property list of the wrong shape or with refused values, and a file over the limit. The
    // last row is one byte above 4 x 1,048,576 = 4,194,304; its size message shows that the length
    // is tested before parsing, which would have given the property-list message.
    const std::vector<Row> rows{
        {"another format", xmlFile("QuillmereTemplates", "<integer>1</integer>", ""), invalidText},
        {"version true", xmlFile("QuillmereSettings", "<true/>", ""), invalidText},
        {"version 2", xmlFile("QuillmereSettings", "<integer>2</integer>", ""), invalidText},
        {"version as text", xmlFile("QuillmereSettings", "<string>1</string>", ""), invalidText},
        {"an integer 1 under a Boolean key", xmlFile("QuillmereSettings", "<integer>1</integer>", "<key>bibleIncludesVerseNumbers</key><integer>1</integer>"),
         invalidText},
        {"a key of a newer build", xmlFile("QuillmereSettings", "<integer>1</integer>", "<key>newThing</key><string>a</string>"),
         invalidText},
        {"top level an array", plist::serialize(plist::PlistValue::array(), plist::Format::Binary), invalidText},
        {"no values", plist::serialize(plist::PlistValue::dictionary({{u("format"), u("QuillmereSettings")}, {u("version"), plist::PlistValue(int64_t(1))}, {u("createdAt"), plist::PlistValue::date(QDateTime::currentDateTimeUtc())}}), plist::Format::Binary),
         invalidText},
        // Text that is not UTF-8 is refused, never stored with replacement characters.
        {"a prompt that is not UTF-8", xmlFile("QuillmereSettings", "<integer>1</integer>", "<key>aiCustomTranslationLanguage</key><string>\xEC\x8A\xA4\xFF</string>"),
         u("설정 파일을 속성 목록(plist)으로 읽거나 쓰지 못했습니다.")},
        {"a key that is not UTF-8", xmlFile("QuillmereSettings", "<integer>1</integer>", "<key>bible\x80IncludesVerseNumbers</key><true/>"),
         u("설정 파일을 속성 목록(plist)으로 읽거나 쓰지 못했습니다.")},
        {"not a property list", QByteArray("this is a text file, not settings"),
         u("설정 파일을 속성 목록(plist)으로 읽거나 쓰지 못했습니다.")},
        // Refused by its size before it is parsed: it is not a property list at all.
        {"4,194,305 bytes", QByteArray(4194305, 'x'), tooLargeText},
    };
    for (const Row& r : rows) EXPECT_EQ(failureText(r.bytes), r.text) << r.what;
}

TEST(SettingsBackupCodec, EncodingChecksAndLimits) {
    // Encoding runs the same value checks as reading, so 20000, above the limit of 10000, never
    // gets into a file.
    EXPECT_THROW(SettingsBackupStore::encode({{u("sermonDefaultFontSize"), 20000.0}}), SettingsBackupFailure);
    // Valid values whose file would pass 4 MiB: 21 strings of 200,000 bytes.
    Values big;
    // Each string stays under the limit of 200,000 bytes, so it is the total that fails: ten
    // strings of 199,991 bytes and eleven of 199,992 make 4,199,822, more than 4,194,304 even
    // without the keys. The number in front makes the strings differ, since a binary property list
    // can store equal strings once and the file would then be small. The keys are the index as 64
    // hex digits, which the schema accepts.
    for (int i = 0; i < 21; ++i)
        big.emplace(QStringLiteral("headerBible.displayLayout.%1").arg(i, 64, 16, QLatin1Char('0')), QString::number(i) + QString(199990, QLatin1Char('a')));
    try {
        SettingsBackupStore::encode(big);
        FAIL();
    } catch (const SettingsBackupFailure& f) {
        EXPECT_EQ(f.localizedDescription(), tooLargeText);
    }
}

// Errors from other layers reach the user through the same function as the backup's own, so each
// needs a readable text.
TEST(SettingsBackupCodec, PassedThroughErrorsReadInKorean) {
    // Each case really throws, so the function receives the exception with its own type, as it
    // would from a failed restore.
    const auto text = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return settingsBackupErrorDescription(std::current_exception());
        }
        return QString();
    };
    // The error number selects the sentence about permission; the path and the operation are left
    // out of the text.
    EXPECT_EQ(text([] { throw files::FileError(EACCES, u("/x"), u("open")); }),
              u("설정 파일을 읽거나 쓰지 못했습니다. 접근 권한이 없습니다."));
    // The location inside the JSON is shown, but the English reason is not.
    EXPECT_EQ(text([] { throw qm::json::JsonDecodeError(u("folders[0].id"), u("not a UUID")); }),
              u("설정 백업에 든 저장 항목을 이 앱에서 읽지 못했습니다 (위치: folders[0].id)."));
    EXPECT_EQ(text([] { throw SettingsBackupFailure(SettingsBackupFailure::Code::writeFailed); }),
              u("설정 저장을 확인하지 못했습니다. 이전 설정의 보존본을 백업 폴더에서 확인해 주세요."));
    EXPECT_EQ(text([] { throw std::bad_alloc(); }), u("메모리가 부족합니다."));
    // An int does not derive from std::exception, so this reaches the fallback for unknown types.
    EXPECT_EQ(text([] { throw 7; }), u("알 수 없는 오류가 발생했습니다."));
}
