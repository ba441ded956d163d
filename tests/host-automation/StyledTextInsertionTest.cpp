// Styled text into the host: one rich item on the pasteboard when the paste key goes down,
// the user's items back after the hold, and the line spacing the host's toolbar shows.
#include "InsertionWorld.h"
#include "host-automation/ScrivelStyledTextInsertion.h"
#include "host-automation/richtext/RtfReader.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"
#include "platform/testing/MemoryAccessibility.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {

using namespace test;
using namespace std::chrono_literals;
namespace pt = pasteboard_types;

// Two paragraphs, each closed by a newline; the last newline opens no third, so the checks expect
// two multiples. The default of 1.2 differs from the spacings the hosts show below, so a result
// tells whose spacing was used.
AttributedText sermonText(double multiple = 1.2) {
    TextAttributes attributes;
    attributes.font = TextFont{QStringLiteral("NanumMyeongjo"), 11};
    ParagraphStyle style;
    style.lineHeightMultiple = multiple;
    attributes.paragraphStyle = style;
    return AttributedText(QStringLiteral("태초에 하나님이\n천지를 창조하시니라\n"), attributes);
}

// The toolbar's line-spacing group in the document window.
struct Toolbar {
    // Kept so that a test can act at the moment this very field is read.
    MemoryAccessibility::NodeId field;
};
// Puts the label 줄 간격, the value, a % sign and two controls into one toolbar of the current
// window. The value is the text as displayed, so a row may include a sign of its own, as "500 %"
// does.
Toolbar addLineSpacingToolbar(FakeHost& host, const QString& value) {
    auto& ax = host.ax;
    const auto toolbar = ax.add(ax::role::Toolbar, host.current.window);
    const auto label = ax.add(ax::role::StaticText, toolbar);
    ax.set(label, ax::attr::Value, AxValue::string("줄 간격"));
    const auto field = ax.add(ax::role::TextField, toolbar);
    ax.set(field, ax::attr::Value, AxValue::string(value));
    ax.set(ax.add(ax::role::StaticText, toolbar), ax::attr::Value, AxValue::string("%"));
    ax.add(ax::role::PopUpButton, toolbar);
    ax.add(ax::role::Incrementor, toolbar);
    return {field};
}

// Reads the item's RTF back, so the checks see what a host would receive and not the text that
// went in. Missing or unreadable RTF gives an empty list, which cannot match the two expected
// values.
std::vector<double> paragraphMultiples(const PasteboardItem& item) {
    const auto rtf = item.find(pt::rtf);
    if (rtf == item.end()) return {};
    const auto text = RtfReader::read(rtf->second);
    if (!text) return {};
    std::vector<double> out;
    for (const auto& p : paragraphRanges(text->string())) {
        const auto& style = text->attributesAt(p.location).paragraphStyle;
        // A paragraph without a style counts as 0, which keeps its place in the list and matches
        // no expected multiple.
        out.push_back(style ? style->lineHeightMultiple : 0);
    }
    return out;
}

// With follows set, the text takes the host's line spacing in place of its own. Success is "ok", a
// failure the name of its error, and result is filled on success only.
QString run(InsertionWorld& world, bool follows, std::optional<QString> font = QStringLiteral("나눔명조"),
            std::optional<ScrivelWriteResult>* result = nullptr) {
    // The coroutine reads its captures from the lambda object, so op has to stay alive until
    // outcomeOf has run it to the end.
    auto op = [&]() -> Task<void> {
        auto r = co_await applyThrowing(world.automation(), sermonText(), font, follows);
        if (result) *result = r;
    };
    return outcomeOf(op());
}

TEST(StyledTextInsertion, PastesOneRichItemAndGivesThePasteboardBack) {
    InsertionWorld world;
    std::optional<ScrivelWriteResult> result;
    ASSERT_EQ(run(world, false, QStringLiteral("나눔명조"), &result), "ok");

    EXPECT_TRUE(world.pasteKeyPosted());
    // The snapshot is from the moment the paste key goes down. By the end the user's items are
    // back, so a look at the pasteboard then would miss ours.
    ASSERT_EQ(world.atPasteKey.size(), 1u);
    EXPECT_EQ(world.atPasteKey[0].types(),
              (QStringList{ScrivelRichTextWriter::scwXHTMLType(), pt::html, pt::plainText, pt::rtf}));
    EXPECT_EQ(QM_FOUND(world.atPasteKey[0], pt::plainText), sermonText().string().toUtf8());
    // The same bytes go under both names, so a host gets the same content whichever of the two it
    // asks for.
    EXPECT_EQ(QM_FOUND(world.atPasteKey[0], pt::html),
              QM_FOUND(world.atPasteKey[0], ScrivelRichTextWriter::scwXHTMLType()));
    // The text's own spacing, untouched.
    EXPECT_EQ(paragraphMultiples(world.atPasteKey[0]), (std::vector<double>{1.2, 1.2}));

    // The first wait lies between our write and the paste key, the second between the key and the
    // return of the user's items. Giving them back too early could make the host paste the user's
    // clipboard.
    EXPECT_EQ(world.host.sleeper.waits(), (std::vector<std::chrono::milliseconds>{100ms, 450ms}));
    EXPECT_EQ(world.host.pasteboard.items(), world.userItems());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed,
                                           QStringLiteral("문서에서 삽입 결과를 확인해 주세요."), std::nullopt}));
    EXPECT_FALSE(world.automation().isOperationRunning());
}

TEST(StyledTextInsertion, WithoutAHostFontNoXhtmlIsOffered) {
    InsertionWorld world;
    ASSERT_EQ(run(world, false, std::nullopt), "ok");
    ASSERT_EQ(world.atPasteKey.size(), 1u);
    // The plain HTML type goes as well as the host's own XHTML. Text and RTF remain, so the paste
    // still takes place.
    EXPECT_EQ(world.atPasteKey[0].types(), (QStringList{pt::plainText, pt::rtf}));
}

// The host is activated before the paste point, again before the toolbar read when the
// text follows the document's spacing, and once more before the paste. Here the user clicks
// back into this program after each read, so every activation has to bring the host back.
TEST(StyledTextInsertion, ActivatesThreeTimesWhenFollowingTheLineSpacingAndTwiceOtherwise) {
    for (const bool follows : {false, true}) {
        InsertionWorld world;
        const auto toolbar = addLineSpacingToolbar(world.host, "160");
        // The host falls behind at the first read of the selection only. If a later read did the
        // same, the number of activations would depend on how often the position is looked at.
        bool contextRead = false;
        world.watched.onRead = [&](MemoryAccessibility::NodeId id, const QString& name) {
            // Reading the selected range of the focused element marks the search for the paste
            // point.
            const bool firstContextRead = id == world.host.current.focus && name == ax::attr::SelectedTextRange && !contextRead;
            if (firstContextRead) contextRead = true;
            if (firstContextRead || (id == toolbar.field && name == ax::attr::Value)) world.hostFallsBehind();
        };
        ASSERT_EQ(run(world, follows), "ok") << follows;
        // With follows there is one activation at the start, one after the paste point is read and
        // one after the field is read. Without it the field's read causes none, which leaves two.
        // The toolbar is there in both runs, so follows alone makes the difference.
        EXPECT_EQ(world.host.apps.activationRequests.size(), follows ? 3u : 2u) << follows;
        EXPECT_TRUE(world.pasteKeyPosted());
    }
}

struct SpacingRow {
    // The text the host displays; the multiples are its percentage divided by 100, once for each
    // paragraph.
    const char* field;
    std::vector<double> multiples;
};

TEST(StyledTextInsertion, EveryParagraphTakesTheToolbarsLineSpacing) {
    // A sign after the number is accepted and so is a fraction: 172.5 divided by 100 is 1.725.
    const SpacingRow rows[] = {{"160", {1.6, 1.6}}, {"50", {0.5, 0.5}}, {"500 %", {5.0, 5.0}}, {"172.5", {1.725, 1.725}}};
    for (const auto& row : rows) {
        InsertionWorld world;
        addLineSpacingToolbar(world.host, row.field);
        ASSERT_EQ(run(world, true), "ok") << row.field;
        ASSERT_EQ(world.atPasteKey.size(), 1u);
        const auto multiples = paragraphMultiples(world.atPasteKey[0]);
        ASSERT_EQ(multiples.size(), row.multiples.size()) << row.field;
        // The multiples come from a division and a trip through RTF, so they are compared with a
        // tolerance.
        for (size_t i = 0; i < multiples.size(); ++i) EXPECT_NEAR(multiples[i], row.multiples[i], 1e-9) << row.field;
        const QByteArray xhtml = QM_FOUND(world.atPasteKey[0], pt::html);
        // The HTML must state the same spacing as the RTF, since a host may take either. The
        // percentage has two decimals: 1.725 becomes line-height:172.50%.
        EXPECT_TRUE(xhtml.contains("line-height:" + QByteArray::number(row.multiples[0] * 100, 'f', 2) + "%"))
            << row.field;
        EXPECT_EQ(world.host.pasteboard.items(), world.userItems());
    }
}

TEST(StyledTextInsertion, NoLineSpacingFieldLeavesThePasteboardUntouched) {
    for (const char* field : {"", "1,5"}) {  // no toolbar field, or one out of range
        InsertionWorld world;
        if (*field) addLineSpacingToolbar(world.host, field);
        EXPECT_EQ(run(world, true), "lineSpacingUnavailable") << field;
        // Equal items could also result from a clear followed by a restore. The counts show that
        // the spacing is settled before the pasteboard is touched at all.
        EXPECT_EQ(world.host.pasteboard.clears, 0);
        EXPECT_TRUE(world.host.pasteboard.writes.empty());
        EXPECT_EQ(world.host.pasteboard.items(), world.userItems());
        EXPECT_TRUE(world.host.keys.events.empty());
        EXPECT_FALSE(world.automation().isOperationRunning());
    }
}

// A host with no percent field in its toolbar (LibreOffice Writer) reports the line height as
// a text attribute of the paragraph at the cursor; its profile says so.
struct TextAttributeHost {
    InsertionWorld world;
    std::vector<std::pair<QString, int64_t>> asked;  // attribute name and index of every read
    // The function decides what the host answers for each index; nullopt means that there is no
    // attribute at that place.
    explicit TextAttributeHost(std::function<std::optional<QString>(int64_t index)> lineHeight) {
        world.host.profile.lineSpacingSource = ScrivelLineSpacingSource::textAttributes;
        // The answer is tied to the element focused at construction and captures this, so the
        // object has to stay where it was built.
        world.host.ax.setParameterized(world.host.current.focus, ax::param::TextAttributeAtIndex,
                                       [this, lineHeight](const AxValue& p) -> std::optional<AxValue> {
                                           const auto& items = p.items();
                                           // Noted before the answer is worked out, so that a
                                           // question left without one is recorded too.
                                           asked.emplace_back(items.at(0).toString(), items.at(1).toInteger());
                                           // Other attribute names get no answer, so the spacing
                                           // can come from line-height alone.
                                           if (items.at(0).toString() != QStringLiteral("line-height")) return std::nullopt;
                                           const auto value = lineHeight(items.at(1).toInteger());
                                           return value ? std::optional(AxValue::string(*value)) : std::nullopt;
                                       });
    }
};

TEST(StyledTextInsertion, FollowsTheLineHeightOfTheTextAtTheCursorWhereTheHostHasNoField) {
    // Spaces around the number and the sign do not matter. Values beyond the limits are held to
    // them and not refused: 1000% becomes 5.0 and 40% becomes 0.5.
    const SpacingRow rows[] = {{"150%", {1.5, 1.5}}, {" 115 % ", {1.15, 1.15}}, {"1000%", {5.0, 5.0}}, {"40%", {0.5, 0.5}}};
    for (const auto& row : rows) {
        TextAttributeHost host([&](int64_t) { return QString::fromUtf8(row.field); });
        addLineSpacingToolbar(host.world.host, "300");  // present, but not where this host shows it
        ASSERT_EQ(run(host.world, true), "ok") << row.field;
        ASSERT_EQ(host.world.atPasteKey.size(), 1u);
        const auto multiples = paragraphMultiples(host.world.atPasteKey[0]);
        ASSERT_EQ(multiples.size(), row.multiples.size()) << row.field;
        for (size_t i = 0; i < multiples.size(); ++i) EXPECT_NEAR(multiples[i], row.multiples[i], 1e-9) << row.field;
        // Asked once, at the selection's start (the default document selects at 3).
        EXPECT_EQ(host.asked, (std::vector<std::pair<QString, int64_t>>{{QStringLiteral("line-height"), 3}})) << row.field;
    }
}

TEST(StyledTextInsertion, WhereTheHostGivesNoAttributesAtTheCaretTheCharacterBeforeItCounts) {
    // Some hosts give none at the very end of a text.
    TextAttributeHost host([](int64_t index) -> std::optional<QString> {
        // The selection starts at 3, so the second question goes to 3 - 1 = 2, where 180% gives
        // 1.8 for both paragraphs.
        if (index == 3) return std::nullopt;
        return QStringLiteral("180%");
    });
    ASSERT_EQ(run(host.world, true), "ok");
    EXPECT_EQ(paragraphMultiples(host.world.atPasteKey.at(0)), (std::vector<double>{1.8, 1.8}));
    // The list is exact: the caret first, then one step back, and no search beyond that.
    EXPECT_EQ(host.asked, (std::vector<std::pair<QString, int64_t>>{{QStringLiteral("line-height"), 3},
                                                                    {QStringLiteral("line-height"), 2}}));
}

TEST(StyledTextInsertion, AnUnreadableLineHeightInTheTextIsRefusedWithThatHostsWording) {
    // 0.5cm and 12pt are lengths and not ratios, so no multiple can be taken from them, and a lone
    // % has no number.
    for (const char* value : {"0.5cm", "12pt", "", "%"}) {
        TextAttributeHost host([&](int64_t) { return QString::fromUtf8(value); });
        QString message;
        auto op = [&]() -> Task<void> {
            try {
                co_await applyThrowing(host.world.automation(), sermonText(), QStringLiteral("나눔명조"), true);
            } catch (const AutomationFailure& f) {
                message = f.message();
                // Thrown on after the message is kept; otherwise op would end normally and
                // outcomeOf would report "ok".
                throw;
            }
        };
        EXPECT_EQ(outcomeOf(op()), "lineSpacingUnavailable") << value;
        EXPECT_EQ(message, QStringLiteral("LibreOffice Writer 문서에서 현재 줄간격을 확인하지 못했습니다. 문단 줄간격을 비율(%)로 "
                                          "지정한 뒤 다시 시도하거나, 설정에서 ‘직접 설정’을 선택해 주세요."))
            << value;
        EXPECT_EQ(host.world.host.pasteboard.clears, 0);
        EXPECT_EQ(host.world.host.pasteboard.items(), host.world.userItems());
        EXPECT_TRUE(host.world.host.keys.events.empty());
    }
}

TEST(StyledTextInsertion, ACancelDuringTheToolbarReadEndsBeforeThePasteboard) {
    InsertionWorld world;
    const auto toolbar = addLineSpacingToolbar(world.host, "160");
    world.watched.onRead = [&](MemoryAccessibility::NodeId id, const QString& name) {
        // The cancel arrives inside the read of a field that holds a valid 160, so without it the
        // operation would have gone on to the pasteboard.
        if (id == toolbar.field && name == ax::attr::Value) world.automation().cancelCurrentOperation();
    };
    EXPECT_EQ(run(world, true), "cancelled");
    EXPECT_EQ(world.host.pasteboard.clears, 0);
    EXPECT_TRUE(world.host.keys.events.empty());
    EXPECT_FALSE(world.automation().isOperationRunning());
}

TEST(StyledTextInsertion, AnotherDocumentInFrontAfterActivationWritesNothing) {
    InsertionWorld world;
    const auto first = world.host.current;
    // The existing script is kept and called first, so the host really comes to the front and then
    // shows another document. Success of the activation alone must not be enough to paste.
    auto script = world.host.apps.onActivate;
    world.host.apps.onActivate = [&](int64_t pid) {
        script(pid);
        world.host.openDocument(QStringLiteral("광고 초안"), QStringLiteral("file:///home/pastor/ad.scw"),
                                QStringLiteral("다른 문서"));
    };
    EXPECT_EQ(run(world, false), "insertionPositionChanged");
    // Makes sure that the window did change, so that the refusal above is for the intended reason.
    EXPECT_NE(world.host.current.window, first.window);
    EXPECT_EQ(world.host.pasteboard.clears, 0);
    EXPECT_TRUE(world.host.keys.events.empty());
}

TEST(StyledTextInsertion, SomeoneElsesCopyIsNeverPastedOrOverwritten) {
    struct Row {
        const char* name;
        std::function<void(InsertionWorld&)> script;
        const char* outcome;
        // The text that must be on the pasteboard at the end: the newest copy by someone else, or
        // the user's earlier one if nobody copied.
        const char* pasteboardAfter;
        bool keyPosted;
    };
    // A copy made before the key stops the paste, because the key would insert foreign text. One
    // made in the 450 ms after the key comes too late to matter for the paste, so the outcome is
    // "ok", but the old items must not be put over it. When our item is refused, the user's own
    // text returns.
    const Row rows[] = {
        {"copy right after our write", [](InsertionWorld& w) {
             w.watched.onRead = [&w](MemoryAccessibility::NodeId, const QString&) {
                 if (!w.host.pasteboard.writes.empty() && w.host.pasteboardText() != QStringLiteral("다른 앱")) {
                     w.watched.onRead = nullptr;
                     w.host.userCopies(QStringLiteral("다른 앱"));
                 }
             };
         },
         "clipboardFailed", "다른 앱", false},
        {"copy during the hold before the key", [](InsertionWorld& w) { w.host.duringWait(100ms, 1, [&w] { w.host.userCopies(QStringLiteral("다른 앱")); }); }, "copyFailed", "다른 앱", false},
        {"copy during the hold after the key", [](InsertionWorld& w) { w.host.duringWait(450ms, 1, [&w] { w.host.userCopies(QStringLiteral("새로 복사")); }); }, "ok", "새로 복사", true},
        {"the pasteboard refuses our item", [](InsertionWorld& w) { w.host.pasteboard.refusedTypes = {pt::rtf}; }, "clipboardFailed", "사용자가 복사한 글", false},
    };
    for (const auto& row : rows) {
        InsertionWorld world;
        row.script(world);
        EXPECT_EQ(run(world, false), row.outcome) << row.name;
        EXPECT_EQ(world.host.pasteboardText(), QString::fromUtf8(row.pasteboardAfter)) << row.name;
        // Tells a stop before the paste from one after it, which the pasteboard's content alone
        // does not show.
        EXPECT_EQ(world.pasteKeyPosted(), row.keyPosted) << row.name;
        EXPECT_FALSE(world.automation().isOperationRunning()) << row.name;
    }
}

TEST(StyledTextInsertion, TheToolbarReadRunsThroughTheOffload) {
    InsertionWorld world;
    const auto toolbar = addLineSpacingToolbar(world.host, "160");
    int offloads = 0;
    bool fieldReadOffloaded = false;
    // True just while the handed-over function runs, so a read made inside the offload can be told
    // from a direct one.
    bool inOffload = false;
    auto profile = world.host.profile;
    profile.accessibilityCallTimeout = std::chrono::milliseconds(0);
    ScrivelAutomationServices services{world.watched, world.host.trust, world.host.apps, world.host.pasteboard,
                                       world.host.keys, world.host.sleeper, [] { return false; }};
    // Runs the read at once, in place, which is enough to show the route it takes. The co_return
    // turns the body into a coroutine, as nothing in it awaits.
    services.offload = [&](std::function<void()> read) -> Task<void> {
        ++offloads;
        inOffload = true;
        read();
        inOffload = false;
        co_return;
    };
    // The services are handed over at construction, so a new automation has to replace the world's
    // own before run uses it.
    world.automationPtr = std::make_unique<ScrivelAutomation>(std::move(services), profile);
    world.watched.onRead = [&](MemoryAccessibility::NodeId id, const QString& name) {
        // The hook notes whether the field's read falls between the two changes of the flag.
        if (id == toolbar.field && name == ax::attr::Value) fieldReadOffloaded = inOffload;
    };
    ASSERT_EQ(run(world, true), "ok");
    EXPECT_TRUE(fieldReadOffloaded);
    // How many reads are offloaded is left open; the check before this one is what ties an offload
    // to the toolbar field.
    EXPECT_GT(offloads, 0);
}

}  // namespace
}  // namespace qm
