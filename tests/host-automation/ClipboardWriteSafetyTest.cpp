// Writing content for a manual paste: full copy first, rollback on a failed write, and
// never a write over content that could not be copied in full.
#include "host-automation/ClipboardWriteSafety.h"
#include "host-automation/TemplateClipboardWriter.h"
#include "platform/Pasteboard.h"
#include "platform/testing/MemoryPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {

using Result = ClipboardWriteSafetyResult;
using Items = std::vector<PasteboardItem>;

// Two made-up type names. The native one stands in the user's own content and can be made
// unreadable or refused by a row; the other one is what a row stores when its write has to fail.
const QString kNative = QStringLiteral("com.orvane.scw.native");
const QString kRefused = QStringLiteral("com.example.refused");

// Two items, the first with two types, so a copy or a rollback that drops an item or a type shows
// up as a mismatch. The byte array gets its length explicitly because its first byte is zero, and
// a plain C string would end there.
const Items kUserItems = {{{pasteboard_types::plainText, "user text"}, {kNative, QByteArray("\x00\x01", 2)}},
                          {{pasteboard_types::png, "PNG"}}};

}  // namespace
// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup;
// the result type is not local to this file.
void PrintTo(const ClipboardWriteSafetyResult& r, std::ostream* os) {
    // The two outcomes carry different data: a success has the change count after the write, a
    // failure has the flag that tells whether the user's content counts as restored.
    if (r.isWritten()) *os << "written(" << r.changeCount << ")";
    else *os << "failed(" << std::boolalpha << r.previousClipboardRestored << ")";
}
namespace {

StoredPasteboardItem stored(std::map<QString, QByteArray> data) { return StoredPasteboardItem(std::move(data)); }

// One row of the table: the pasteboard before, the faults to inject, the content to write, and
// what must be reported and left behind.
struct SafetyCase {
    const char* name;
    Items before;                                              // the user's pasteboard
    QStringList unreadable;                                    // offered types that give no data
    QStringList refused;                                       // types the pasteboard will not take
    // An empty vector is not the same as nullopt: it is valid content with no items, which clears
    // the pasteboard and reports success.
    std::optional<std::vector<StoredPasteboardItem>> content;  // nullopt: the plain text "새 글"
    // Lets another program's content arrive in the middle of our write, after the user's content
    // was copied.
    bool otherProgramWritesDuringOurWrite = false;
    Result expected;
    Items after;
    // A rollback counts here too: in FailedWriteRollsBack the single write is the one that puts
    // the user's items back. The setup through externalWrite is not counted.
    int expectedWrites;  // successful writes of the program
};

const Items kOtherItems = {{{pasteboard_types::plainText, "someone else"}}};

// Change counts follow from the steps: the setup makes 1, the clear 2, the write 3, hence
// written(3) for a normal write and written(2) for the empty list, which stops after the clear.
// The failed flag is true when the content was left untouched or put back, and also when the
// pasteboard was empty beforehand. It is false when no full copy could be made, even though the
// content is still in place, when the rollback is refused too, and when another program has
// written meanwhile.
std::vector<SafetyCase> safetyCases() {
    const Items textItem = {{{pasteboard_types::plainText, QStringLiteral("새 글").toUtf8()}}};
    return {
        {"WritesOverAFullCopy", kUserItems, {}, {}, std::nullopt, false, Result::written(3), textItem, 1},
        {"UnreadableCurrentTypeRefusesTheWrite", kUserItems, {kNative}, {}, std::nullopt, false, Result::failed(false), kUserItems, 0},
        {"UnsettableStoredTypeTouchesNothing", kUserItems, {}, {}, std::vector{stored({{pasteboard_types::rtf, "{\\rtf1}"}}), stored({{QString(), "x"}})}, false, Result::failed(true), kUserItems, 0},
        {"FailedWriteRollsBack", kUserItems, {}, {kRefused}, std::vector{stored({{kRefused, "R"}})}, false, Result::failed(true), kUserItems, 1},
        {"FailedRollbackReportsNotRestored", kUserItems, {}, {kRefused, kNative}, std::vector{stored({{kRefused, "R"}})}, false, Result::failed(false), {}, 0},
        {"FailedWriteOnAnEmptyPasteboardLeavesItCleared", {}, {}, {kRefused}, std::vector{stored({{kRefused, "R"}})}, false, Result::failed(true), {}, 0},
        {"OtherProgramsContentIsNotRolledOver", kUserItems, {}, {kRefused}, std::vector{stored({{kRefused, "R"}})}, true, Result::failed(false), kOtherItems, 0},
        {"EmptyPreparedListClearsAndCountsAsWritten", kUserItems, {}, {}, std::vector<StoredPasteboardItem>{}, false, Result::written(2), {}, 0},
    };
}

// Prints the row name in failure messages instead of GoogleTest's generic dump of the struct. It
// can stay in the unnamed namespace because SafetyCase lives there as well.
void PrintTo(const SafetyCase& c, std::ostream* os) { *os << c.name; }

class ClipboardSafetyTable : public testing::TestWithParam<SafetyCase> {};

// Runs a row through preparation and installation, then compares the result, the remaining content
// and the number of writes.
TEST_P(ClipboardSafetyTable, InstallPrepared) {
    const auto& c = GetParam();
    MemoryPasteboard board;
    // The user's content goes in before the faults are set, so that each row starts from a
    // complete pasteboard.
    board.externalWrite(c.before);  // change count 1
    board.unreadableTypes = c.unreadable;
    board.refusedTypes = c.refused;
    if (c.otherProgramWritesDuringOurWrite)
        board.onAccess = [&](MemoryPasteboard::Access a) {
            // Reacts to write accesses alone, so the copy of the user's items is taken before the
            // foreign content lands. The rollback must then leave that content where it is.
            if (a == MemoryPasteboard::Access::Write) board.externalWrite(kOtherItems);
        };

    // Stays optional because preparation can fail; installPrepared receives that failure as
    // nullopt and has to handle it itself.
    std::optional<Items> prepared;
    if (c.content)
        prepared = ClipboardWriteSafety::preparedItems(*c.content);
    else
        prepared = Items{ClipboardWriteSafety::plainTextItem(QStringLiteral("새 글"))};
    const Result result = ClipboardWriteSafety::installPrepared(prepared, board);

    EXPECT_EQ(result, c.expected);
    // The hook and the unreadable types are removed before the readback, so that items() reports
    // what is really stored.
    board.onAccess = nullptr;
    board.unreadableTypes.clear();
    EXPECT_EQ(board.items(), c.after);
    EXPECT_EQ(int(board.writes.size()), c.expectedWrites);
    // Equal content alone would not prove this, since a clear followed by a rollback ends in the
    // same items. The clear counter tells the two apart.
    if (!c.unreadable.isEmpty()) {
        EXPECT_EQ(board.clears, 0) << "a refusal must not touch the pasteboard";
    }
}

// The row name becomes part of the test name, so it must be unique and consist of ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ClipboardSafetyTable, testing::ValuesIn(safetyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing was cleared, so the failure reports true, and the change count is still the 1 from the
// setup.
TEST(ClipboardWriteSafety, UnpreparableContentLeavesThePasteboardAlone) {
    MemoryPasteboard board;
    board.externalWrite(kUserItems);
    EXPECT_EQ(ClipboardWriteSafety::installPrepared(std::nullopt, board), Result::failed(true));
    EXPECT_EQ(board.clears, 0);
    EXPECT_EQ(board.changeCount(), 1);
}

// A null QString is valid text to copy and goes through the same steps as other text, hence the
// change count 3.
TEST(ClipboardWriteSafety, CopyingAnEmptyStringWritesOneEmptyTextItem) {
    MemoryPasteboard board;
    board.externalWrite(kUserItems);
    EXPECT_EQ(ClipboardWriteSafety::copyString(QString(), board), Result::written(3));
    ASSERT_EQ(board.items().size(), 1u);
    EXPECT_EQ(board.string(), QString(""));
    // The bytes must be empty but not null, so that an empty text can be told from a type without
    // data.
    EXPECT_FALSE(QM_FOUND(board.items()[0], pasteboard_types::plainText).isNull());
}

// The same writer is used twice: with stored items the text is ignored, with an empty item list
// the text is written as a single plain text item.
TEST(TemplateClipboardWriter, StoredItemsWinOverTheText) {
    MemoryPasteboard board;
    board.externalWrite(kUserItems);
    const auto writer = TemplateClipboardWriter::pasteboard(board);
    const std::vector<StoredPasteboardItem> items = {
        stored({{pasteboard_types::rtf, "{\\rtf1 A}"}, {kNative, "N"}}), stored({{pasteboard_types::plainText, "B"}})};

    EXPECT_EQ(writer(QStringLiteral("ignored"), items), TemplateClipboardWriter::Result::success());
    EXPECT_EQ(board.items(), (Items{{{pasteboard_types::rtf, "{\\rtf1 A}"}, {kNative, "N"}},
                                    {{pasteboard_types::plainText, "B"}}}));

    EXPECT_EQ(writer(QStringLiteral("본문"), {}), TemplateClipboardWriter::Result::success());
    EXPECT_EQ(board.items(), (Items{{{pasteboard_types::plainText, QStringLiteral("본문").toUtf8()}}}));
}

// The writer works on the board by reference, so faults set between two calls take effect on the
// next one.
TEST(TemplateClipboardWriter, FailureKeepsTheRestoredFlag) {
    MemoryPasteboard board;
    board.externalWrite(kUserItems);
    board.refusedTypes = {kRefused};
    const auto writer = TemplateClipboardWriter::pasteboard(board);
    EXPECT_EQ(writer({}, {stored({{kRefused, "R"}})}), TemplateClipboardWriter::Result::failed(true));
    EXPECT_EQ(board.items(), kUserItems);

    // Now the current content cannot be copied in full, so the write is refused before it starts
    // and the flag turns false.
    board.unreadableTypes = {kNative};
    EXPECT_EQ(writer(QStringLiteral("x"), {}), TemplateClipboardWriter::Result::failed(false));
    // Guards the comparison itself: if equality ignored the flag, the expectations above would
    // pass with either value.
    EXPECT_NE(writer(QStringLiteral("x"), {}), TemplateClipboardWriter::Result::failed(true));
}

// The system clipboard: X11 meta targets are not content, but an offered type that
// converts to nothing is, and blocks the write.
TEST(ClipboardWriteSafety, QtClipboardIgnoresMetaTargetsAndRefusesUnreadableTypes) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto board = makeQtPasteboard(clipboard);

    // The clipboard takes ownership of the mime data in setMimeData, so nothing is deleted here.
    auto* data = new QMimeData;
    data->setData("text/plain;charset=utf-8", "user");
    for (const char* meta : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"}) data->setData(meta, QByteArray());
    clipboard->setMimeData(data);
    const auto copy = ClipboardWriteSafety::capturedItems(*board);
    ASSERT_TRUE(copy.has_value());
    // The meta targets are gone from the copy, and the MIME name with its charset has become the
    // plain text type.
    EXPECT_EQ(*copy, (Items{{{pasteboard_types::plainText, "user"}}}));

    auto* broken = new QMimeData;
    broken->setData("text/plain;charset=utf-8", "user");
    broken->setData("application/x-vendor-native", QByteArray());
    clipboard->setMimeData(broken);
    EXPECT_FALSE(ClipboardWriteSafety::capturedItems(*board).has_value());
    // The readable text does not help: one offered type without data is enough to refuse, and both
    // formats must still be there afterwards.
    EXPECT_EQ(ClipboardWriteSafety::copyString(QStringLiteral("새 글"), *board), Result::failed(false));
    EXPECT_EQ(clipboard->mimeData()->data("application/x-vendor-native"), QByteArray());
    EXPECT_EQ(clipboard->mimeData()->data("text/plain;charset=utf-8"), QByteArray("user"));

    // Our own write reads back complete, also for an empty text.
    clipboard->clear();
    // Depends on the clear before it, because the unreadable type would otherwise block this write
    // as well.
    EXPECT_TRUE(ClipboardWriteSafety::copyString(QString(), *board).isWritten());
    EXPECT_TRUE(ClipboardWriteSafety::capturedItems(*board).has_value());
    // Leaves no test content behind on the system clipboard.
    clipboard->clear();
}

}  // namespace
}  // namespace qm
