/*
 * Checks how clipboard contents are named, written and recognised as ours, first in the mapping
 * between pasteboard types and MIME types, then in the board over Qt's clipboard and in the memory
 * double. A write returns a revision, and comparing it later with the change count tells whether
 * someone else has copied since. The Qt tests share the one clipboard of the process and need a
 * running QGuiApplication. Each of them therefore starts by clearing or replacing what is there
 * and does not rely on what an earlier test left.
 */
#include "platform/Pasteboard.h"
#include "platform/testing/MemoryPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace qm;
namespace pt = qm::pasteboard_types;

namespace {

// One copy in several forms, as a word processor offers it. The last type has no MIME mapping, so
// a round trip also proves that unknown types survive.
const PasteboardItem kStyled = {
    {pt::plainText, QByteArray("설교 본문")},
    {pt::rtf, QByteArray("{\\rtf1\\ansi x}")},
    {pt::html, QByteArray("<p>x</p>")},
    {QStringLiteral("com.example.host.xhtml"), QByteArray("<html/>")},
};

}  // namespace

TEST(PasteboardMime, TypeMapRows) {
    struct Row {
        const char* type;
        QStringList mimes;
    };
    const std::vector<Row> rows = {
        {"public.rtf", {"text/rtf"}},
        {"public.html", {"text/html"}},
        {"public.utf8-plain-text", {"text/plain;charset=utf-8", "text/plain"}},
        {"public.tiff", {"image/tiff"}},
        {"public.jpeg", {"image/jpeg"}},
        {"public.png", {"image/png"}},
        {"com.example.host.xhtml", {"com.example.host.xhtml"}},  // unmapped types pass through
    };
    for (const auto& row : rows) {
        // The order of the list counts: for plain text the form with the charset comes before the
        // bare one.
        EXPECT_EQ(pasteboard_mime::mimeTypesFor(row.type), row.mimes) << row.type;
        // Each MIME name must lead back to the type it came from, or something written under it
        // would be read back as another type.
        for (const auto& mime : row.mimes) EXPECT_EQ(pasteboard_mime::typeForMime(mime), QString(row.type)) << row.type;
    }
}

TEST(PasteboardMime, MetaTargetsAreNeverTypes) {
    // These are requests of the X selection protocol, not forms of the copied data, so there is
    // nothing in them to read or restore.
    for (const char* meta : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
        EXPECT_EQ(pasteboard_mime::typeForMime(meta), std::nullopt) << meta;
    // The real types keep the order in which they were offered once the meta targets are taken
    // out.
    const auto types = pasteboard_mime::typesForFormats({"TARGETS", "text/plain", "TIMESTAMP", "text/html"});
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].first, pt::plainText);
    EXPECT_EQ(types[1].first, pt::html);
}

// Asked for its link format, Writer adds a hidden bookmark to the document the copy came from.
TEST(PasteboardMime, LibreOfficeLinkFormatsAreNeverRead) {
    const auto types = pasteboard_mime::typesForFormats(
        {"application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\"",
         "application/x-openoffice-link;windows_formatname=\"Link\"", "text/plain;charset=utf-8",
         "application/x-openoffice-dde-link;windows_formatname=\"DDE Link\""});
    // Four formats go in and two come out: link and DDE link are dropped. The embed source stays
    // under its full name, parameter included, since it is an unmapped type.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].first, "application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source (XML)\"");
    EXPECT_EQ(types[1].first, pt::plainText);
}

TEST(PasteboardMime, PlainTextReadOnceAndPrefersUtf8) {
    // Both orders are tried because the choice must not depend on which form the other application
    // lists first.
    for (const QStringList& formats : {QStringList{"text/plain", "text/plain;charset=utf-8"},
                                       QStringList{"text/plain;charset=utf-8", "text/plain"}}) {
        const auto types = pasteboard_mime::typesForFormats(formats);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0].first, pt::plainText);
        // The second half of each pair is the format to ask the clipboard for. The bare text/plain
        // does not state its encoding, so the UTF-8 form wins.
        EXPECT_EQ(types[0].second, "text/plain;charset=utf-8");
    }
    const auto plainOnly = pasteboard_mime::typesForFormats({"text/plain"});
    ASSERT_EQ(plainOnly.size(), 1u);
    // With no UTF-8 form on offer the bare one is used, so the text is not lost.
    EXPECT_EQ(plainOnly[0].second, "text/plain");
}

TEST(QtPasteboard, RoundTripOfOneItemWithEveryType) {
    auto board = makeQtPasteboard();
    const int64_t before = board->changeCount();
    const int64_t afterClear = board->clearContents();
    // A clear counts as one change and the write after it as another: from 10, the clear gives 11
    // and the write 12.
    EXPECT_EQ(afterClear, before + 1);
    EXPECT_TRUE(board->items().empty());
    const auto revision = board->writeItems({kStyled});
    ASSERT_TRUE(revision.has_value());
    EXPECT_EQ(*revision, afterClear + 1);
    // Reading the count after our own write must give the returned revision, or the write would
    // look like someone else's.
    EXPECT_EQ(board->changeCount(), *revision);
    const auto items = board->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], kStyled);
    EXPECT_EQ(board->string(), QStringLiteral("설교 본문"));
    // Other applications find the text under the usual MIME type as well.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("설교 본문"));
}

TEST(QtPasteboard, OnlyTheFirstOfSeveralItemsIsKept) {
    auto board = makeQtPasteboard();
    board->clearContents();
    const PasteboardItem second = {{pt::plainText, QByteArray("second")}};
    // The write still succeeds when there are more items than the clipboard can hold. A caller
    // does not learn from the result that the second was dropped.
    ASSERT_TRUE(board->writeItems({{{pt::plainText, QByteArray("first")}}, second}));
    ASSERT_EQ(board->items().size(), 1u);
    EXPECT_EQ(board->string(), QStringLiteral("first"));
}

TEST(QtPasteboard, OutsideChangeMovesTheCount) {
    auto board = makeQtPasteboard();
    const auto revision = board->replaceItems({{{pt::plainText, QByteArray("ours")}}});
    ASSERT_TRUE(revision);
    // The clipboard takes ownership in setMimeData, so the test must not delete this object.
    auto* foreign = new QMimeData;
    foreign->setText("theirs");
    QGuiApplication::clipboard()->setMimeData(foreign);  // as if another application copied
    EXPECT_GT(board->changeCount(), *revision);
    EXPECT_EQ(board->string(), QStringLiteral("theirs"));
}

// A change notice while the clipboard still holds our write is no change: the write stays ours,
// so the user's copy can be put back.
TEST(QtPasteboard, ANoticeWhileOurWriteIsThereKeepsItOurs) {
    auto board = makeQtPasteboard();
    const auto revision = board->replaceItems({{{pt::plainText, QByteArray("ours")}}});
    ASSERT_TRUE(revision);
    Q_EMIT QGuiApplication::clipboard()->dataChanged();  // as the X server's late owner notice
    EXPECT_EQ(board->changeCount(), *revision);
    QGuiApplication::clipboard()->setText(QStringLiteral("theirs"));  // then a real change
    Q_EMIT QGuiApplication::clipboard()->dataChanged();
    // Ignoring the notice above must not make the board deaf: once the contents really differ, the
    // count moves.
    EXPECT_GT(board->changeCount(), *revision);
}

// Emptiness is nothing on the clipboard at all, whoever emptied it.
TEST(QtPasteboard, EmptyOnlyWhenNothingIsOnTheClipboard) {
    auto board = makeQtPasteboard();
    board->replaceItems({{{pt::plainText, QByteArray("ours")}}});
    EXPECT_FALSE(board->isEmpty());
    // Emptied through the board here and directly through Qt below. Both must read as empty.
    board->clearContents();
    EXPECT_TRUE(board->isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("theirs"));
    EXPECT_FALSE(board->isEmpty());
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(board->isEmpty());
}

TEST(QtPasteboard, EmptyTypeIsRefusedWithoutTouchingTheClipboard) {
    auto board = makeQtPasteboard();
    board->replaceItems({{{pt::plainText, QByteArray("kept")}}});
    const int64_t count = board->changeCount();
    // The empty type name is found before anything is changed, so the count and the earlier text
    // both stay as they were.
    EXPECT_EQ(board->writeItems({{{QString(), QByteArray("x")}}}), std::nullopt);
    EXPECT_EQ(board->changeCount(), count);
    EXPECT_EQ(board->string(), QStringLiteral("kept"));
}

TEST(MemoryPasteboard, RecordsWritesAndLetsATestCopyInBetween) {
    MemoryPasteboard board;
    // Stands for a copy by the user. It changes the contents but is not listed among the recorded
    // writes.
    board.externalWrite({{{pt::plainText, QByteArray("user")}}});
    const auto revision = board.replaceItems({kStyled});
    ASSERT_TRUE(revision);
    // The user copies something the next time anyone looks at the count.
    board.onAccess = [&](MemoryPasteboard::Access a) {
        if (a == MemoryPasteboard::Access::ChangeCount) {
            board.onAccess = nullptr;
            board.externalWrite({{{pt::plainText, QByteArray("new copy")}}});
        }
    };
    // The hook runs before the count is read, so this call already sees the user's copy. This is
    // the moment between our write and our check that callers must cope with.
    EXPECT_NE(board.changeCount(), *revision);
    EXPECT_EQ(board.string(), QStringLiteral("new copy"));
    ASSERT_EQ(board.writes.size(), 1u);
    EXPECT_EQ(board.writes[0], std::vector<PasteboardItem>{kStyled});
    // The one clear is the one inside replaceItems; the outside copies add none.
    EXPECT_EQ(board.clears, 1);
}

TEST(MemoryPasteboard, RefusedTypeFailsTheWholeWrite) {
    MemoryPasteboard board;
    board.refusedTypes = {"com.example.refused"};
    const int64_t cleared = board.clearContents();
    // The first item alone would be accepted. The refused type in the second fails both, so no
    // half-written clipboard is left and the count stays at the clear's value.
    EXPECT_EQ(board.writeItems({kStyled, {{"com.example.refused", QByteArray("x")}}}), std::nullopt);
    EXPECT_EQ(board.changeCount(), cleared);
    EXPECT_TRUE(board.items().empty());
    EXPECT_TRUE(board.writes.empty());
}

TEST(MemoryPasteboard, TypesAreListedOnceInItemOrder) {
    MemoryPasteboard board;
    board.replaceItems({{{pt::png, QByteArray("p")}, {pt::plainText, QByteArray("a")}},
                        {{pt::plainText, QByteArray("b")}, {pt::tiff, QByteArray("t")}}});
    // Plain text is in both items but is listed where it first appears, between png and tiff.
    EXPECT_EQ(board.types(), (QStringList{pt::png, pt::plainText, pt::tiff}));
    // When several items carry text, the first one's is returned.
    EXPECT_EQ(board.string(), QStringLiteral("a"));
}
