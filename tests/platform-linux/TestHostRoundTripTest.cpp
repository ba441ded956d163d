// Round trips against the project's test host on a real (virtual) desktop: the widget tree
// over AT-SPI, rich paste through the X11 clipboard with Ctrl+V from XTest or the host's own
// "붙이기" button, copy through "복사하기", selections with characters outside the BMP, and
// window activation through EWMH.
#include "DesktopSession.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace {

const QString kFirstLine = QString::fromUtf8("태초에 하나님이 천지를 창조하시니라");
const QString kSecondLine = QString::fromUtf8("땅이 혼돈하고 공허하며 흑암이 깊음 위에 있고");

// A styled passage as the host automation writes it: centred first paragraph with a bold
// run, both paragraphs at 180 % line spacing.
QMimeData* styledPassage() {
    // A new object for each call: QClipboard::setMimeData takes ownership of it, so one instance
    // can't be put on the clipboard twice and the callers don't delete it.
    auto* data = new QMimeData;
    data->setHtml(QString::fromUtf8("<p style=\"line-height:180%; text-align:center;\"><b>태초에</b> 하나님이 천지를 "
                                    "창조하시니라</p><p style=\"line-height:180%;\">땅이 혼돈하고 공허하며 흑암이 "
                                    "깊음 위에 있고</p>"));
    // The plain flavour joins the paragraphs with one newline, the same string expectStyledPassage
    // compares the editor's text with.
    data->setText(kFirstLine + "\n" + kSecondLine);
    return data;
}

// Two spaces of indent per level turn the flat element list back into a readable tree for the
// failure messages.
std::string dumpTree(const atspi::WalkResult& tree) {
    std::string out;
    for (const atspi::ElementInfo& e : tree.elements)
        out += std::string(e.depth * 2, ' ') + e.ax.role.toStdString() + " \"" + e.name.toStdString() + "\"\n";
    return out;
}

// The hosts are locals of the test bodies, so they are destroyed before the fixture and its
// m_lock.
class TestHostDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a usable desktop the tests are skipped, not failed. GTEST_SKIP returns from
        // SetUp, so m_lock stays empty and the test body does not run.
        if (const QString reason = desktopUnavailableReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        m_lock.emplace();
    }

    // Starts `host`; a failure is reported and ends the test.
    void start(TestHost& host, const TestHostOptions& options = {}) {
        const auto error = host.start(options);
        ASSERT_FALSE(error) << error->toStdString();
    }

    // The host's window brought to the front through the window manager.
    void activate(const TestHost& host, X11Desktop& desktop) {
        // Filled inside the polling predicate, so the list that ended the wait is the one checked
        // and activated below.
        std::vector<X11Desktop::Window> windows;
        ASSERT_TRUE(pumpUntil([&] { return !(windows = desktop.windowsOfPid(host.pid())).empty(); }, 15s))
            << "no window with _NET_WM_PID " << host.pid() << " in _NET_CLIENT_LIST";
        // More than one window would leave it open which of them front() stands for.
        ASSERT_EQ(windows.size(), 1u);
        ASSERT_TRUE(desktop.requestActivation(windows.front()));
        // requestActivation is a request to the window manager, which acts on it in its own time,
        // so the result has to be polled.
        ASSERT_TRUE(pumpUntil([&] { return desktop.activeWindow() == windows.front(); }, 10s))
            << "the window manager did not activate the host window";
    }

    // Checks the document the host holds after the styled passage landed in an empty editor.
    void expectStyledPassage(TestHost& host) {
        // The wait is for the second line because it ends the passage; the comparison below then
        // covers the whole text, including anything extra around it.
        const auto text = host.waitForEditorText([](const QString& t) { return t.contains(kSecondLine); });
        ASSERT_TRUE(text) << "the editor's text could not be read over AT-SPI";
        EXPECT_EQ(*text, kFirstLine + "\n" + kSecondLine);

        // Character and paragraph attributes as the host publishes them.
        AtspiElement editor = host.editor();
        // The first line has 19 UTF-16 units (0-18) and the newline is at 19, so the second
        // paragraph starts at 20.
        const int second = static_cast<int>(kFirstLine.size()) + 1;
        // Offset 0 lies in the bold run, which covers 0-2; offset 4 is the first syllable after
        // the space at 3, in the same paragraph but outside the run.
        auto attributes = atspiCall([editor, second](const Deadline&) {
            return std::array{atspi::textAttributes(editor, 0), atspi::textAttributes(editor, 4),
                              atspi::textAttributes(editor, second)};
        });
        ASSERT_TRUE(attributes);
        const auto& [bold, plain, secondParagraph] = *attributes;
        // Two layers can be empty: the outer optional when the call gave no result, the inner ones
        // when a single attribute read failed.
        ASSERT_TRUE(bold && plain && secondParagraph);
        EXPECT_EQ(bold->value("justification"), "center");
        // Qt names the weight, GTK gives the number.
        const QStringList boldWeights{"bold", "700"};
        EXPECT_TRUE(boldWeights.contains(bold->value("weight"))) << bold->value("weight").toStdString();
        // The unbold sample shows that the weight stayed on its run and did not spread over the
        // paragraph.
        EXPECT_FALSE(boldWeights.contains(plain->value("weight"))) << plain->value("weight").toStdString();
        // The second paragraph sets no alignment in the HTML, so "left" shows that the centring
        // ended with the first.
        EXPECT_EQ(secondParagraph->value("justification"), "left");

        // Line spacing is not an AT-SPI text attribute: the toolbar field shows it for the
        // paragraph at the cursor, and the document itself says it.
        AtspiElement field = host.find("AXTextField", QString::fromUtf8("줄 간격"));
        ASSERT_TRUE(field);
        // value_or(std::nullopt) flattens the nested optional, so a call without a result and an
        // unreadable field both simply differ from "180".
        EXPECT_EQ(atspiCall([field](const Deadline&) { return atspi::text(field); }).value_or(std::nullopt), "180");
        const auto html = host.dumpHtml();
        ASSERT_TRUE(html);
        // Parsing the dump allows checks on block formats instead of on HTML text, which can spell
        // the same formatting in several ways.
        QTextDocument document;
        document.setHtml(*html);
        // Exactly two blocks: an empty paragraph left before or after the pasted passage would
        // show up here.
        ASSERT_EQ(document.blockCount(), 2);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // The type matters as much as the number: 180 with a fixed height type would be a
            // distance, not a percentage.
            EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight) << block.text().toStdString();
            EXPECT_EQ(block.blockFormat().lineHeight(), 180.0) << block.text().toStdString();
        }
        // The mask drops the vertical alignment flags, which would otherwise break the equality.
        EXPECT_EQ(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // Optional so that a skipped test never constructs it.
    std::optional<DesktopLock> m_lock;
};

}  // namespace

TEST_F(TestHostDesktop, PublishesWindowToolbarAndEditor) {
    TestHost host;
    start(host);
    const atspi::WalkResult tree = host.tree();
    // The counts below mean something only for a full walk; one cut short could miss a duplicate.
    ASSERT_TRUE(tree.complete);
    // An empty name counts every element of the role; otherwise the name must match exactly.
    auto count = [&](const char* role, const QString& name = {}) {
        return std::count_if(tree.elements.begin(), tree.elements.end(), [&](const atspi::ElementInfo& e) {
            return e.ax.role == QLatin1String(role) && (name.isEmpty() || e.name == name);
        });
    };
    EXPECT_EQ(count("AXApplication"), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXWindow", QString::fromUtf8("테스트 문서")), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXToolbar"), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXTextArea"), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXButton", QString::fromUtf8("붙이기")), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXButton", QString::fromUtf8("복사하기")), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXTextField", QString::fromUtf8("줄 간격")), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXStaticText", "%"), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXPopUpButton"), 1) << dumpTree(tree);
    EXPECT_EQ(count("AXIncrementor"), 1) << dumpTree(tree);

    for (const atspi::ElementInfo& e : tree.elements) {
        if (e.ax.role == "AXWindow") {
            EXPECT_EQ(e.ax.subrole, "AXStandardWindow");
            // The window must sit directly below the application, with no layer in between.
            EXPECT_EQ(e.depth, 1);
        }
        if (e.ax.role == "AXTextArea") {
            EXPECT_TRUE(e.states.focused && e.states.editable && e.states.enabled && e.states.multiLine);
        }
        if (e.ax.role == "AXButton" && e.name == QString::fromUtf8("복사하기")) {
            EXPECT_FALSE(e.states.enabled) << "nothing is selected, so copying is disabled";
        }
    }
    // The line-spacing controls sit side by side in the toolbar, as the spacing reader expects.
    AtspiElement field = host.find("AXTextField", QString::fromUtf8("줄 간격"));
    AtspiElement stepper = host.find("AXIncrementor");
    // The same spacing read in two ways, as the field's text and as the stepper's number; both
    // must say 160.
    auto values = atspiCall([field, stepper](const Deadline&) {
        return std::pair{atspi::text(field), atspi::numericValue(stepper)};
    });
    ASSERT_TRUE(values);
    EXPECT_EQ(values->first, "160");
    EXPECT_EQ(values->second, 160.0);
}

TEST_F(TestHostDesktop, CtrlVFromXTestPastesTheRichClipboard) {
    TestHost host;
    start(host);
    auto desktop = X11Desktop::open();
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(desktop && keyboard);
    ASSERT_TRUE(desktop->hasWindowManager()) << "EWMH needs a window manager (openbox)";
    // XTest keys go to whatever holds the keyboard focus, not to a chosen window, so the host has
    // to be in front and its editor focused before the chord.
    activate(host, *desktop);
    AtspiElement editor = host.editor();
    ASSERT_EQ(atspiCall([editor](const Deadline&) { return atspi::grabFocus(editor); }), true);

    // On X11 the clipboard's owner delivers the data when another program asks for it, so this
    // process still has to serve the host's request after the key press.
    QGuiApplication::clipboard()->setMimeData(styledPassage());
    ASSERT_TRUE(keyboard->postKey(XK_v, {.control = true}));
    // Modifier state belongs to the whole X server, so a Control left down would change the keys
    // of whatever runs next.
    EXPECT_FALSE(keyboard->anyModifierDown()) << "Control must be released after the chord";
    expectStyledPassage(host);
}

TEST_F(TestHostDesktop, PasteButtonPressedOverAtspiPastesTheRichClipboard) {
    TestHost host;
    start(host);
    AtspiElement button = host.find("AXButton", QString::fromUtf8("붙이기"));
    ASSERT_TRUE(button);
    // The clipboard is filled before the press, since the press is what makes the host read it.
    // This path sends no keys and so needs no activation.
    QGuiApplication::clipboard()->setMimeData(styledPassage());
    ASSERT_EQ(atspiCall([button](const Deadline&) { return atspi::press(button); }), true);
    expectStyledPassage(host);
}

TEST_F(TestHostDesktop, CopyButtonPutsTheSelectionOnTheClipboard) {
    TestHost host;
    // Units 0-2 are the first word and 3 is the space, so 4 up to but not including 8 selects
    // "하나님이".
    start(host, {.text = kFirstLine, .selectFrom = 4, .selectTo = 8});
    AtspiElement button = host.find("AXButton", QString::fromUtf8("복사하기"));
    ASSERT_TRUE(button);
    // A known other value, so that a clipboard already holding the expected word can't make the
    // test pass.
    QGuiApplication::clipboard()->setText("before");
    ASSERT_EQ(atspiCall([button](const Deadline&) { return atspi::press(button); }), true);
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == QString::fromUtf8("하나님이"); }, 10s))
        << "clipboard holds: " << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(TestHostDesktop, SelectionsAroundCharactersOutsideTheBmpReadAsUtf16) {
    // UTF-16: 가 0, 😀 1-2, 나 3, 다 4, 🙏 5-6.
    const QString text = QString::fromUtf8("가😀나다🙏");
    TestHost host;
    start(host, {.text = text, .selectFrom = 1, .selectTo = 3});
    AtspiElement editor = host.editor();

    // The selection the host made itself.
    auto initial = atspiCall([editor](const Deadline&) {
        return std::pair{atspi::selectedRange(editor), atspi::selectedText(editor)};
    });
    ASSERT_TRUE(initial);
    // The options give start and end, the range gives location and length: 1 to 3 becomes {1, 2}.
    EXPECT_EQ(initial->first, (atspi::Utf16Range{1, 2}));
    EXPECT_EQ(initial->second, QString::fromUtf8("😀"));

    struct Row {
        atspi::Utf16Range set;
        bool accepted;
    };
    // The rows run in sequence on one editor. The accepted ones come first and end with the empty
    // range {4, 0}, so each rejected row must leave that empty selection in place.
    const Row rows[] = {
        {{0, 1}, true}, {{3, 2}, true}, {{5, 2}, true}, {{0, 7}, true}, {{4, 0}, true}, {{2, 1}, false},  // starts inside 😀
        {{0, 2}, false},                                                                                  // ends inside 😀
        {{6, 1}, false},                                                                                  // starts inside 🙏
        {{5, 3}, false},                                                                                  // past the end
    };
    atspi::Utf16Range expected{1, 2};
    for (const Row& row : rows) {
        const auto set = row.set;
        auto result = atspiCall([editor, set](const Deadline&) {
            const bool ok = atspi::setSelectedRange(editor, set);
            // Read back in the same call as the set, so the result and the selection it left are
            // compared together.
            return std::tuple{ok, atspi::selectedRange(editor), atspi::selectedText(editor)};
        });
        ASSERT_TRUE(result);
        const auto& [ok, range, selected] = *result;
        // A refused range leaves expected at the last accepted one: a refusal must not move or
        // clear the selection.
        if (row.accepted) expected = row.set;
        EXPECT_EQ(ok, row.accepted) << "set " << set.location << "+" << set.length;
        EXPECT_EQ(range, expected) << "after set " << set.location << "+" << set.length;
        EXPECT_EQ(selected, text.mid(expected.location, expected.length)) << "after set " << set.location << "+" << set.length;
    }
}

TEST_F(TestHostDesktop, WindowManagerListsAndActivatesHostWindows) {
    TestHost first, second;
    start(first);
    start(second);
    auto desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    for (TestHost* host : {&first, &second}) {
        std::vector<X11Desktop::Window> windows;
        ASSERT_TRUE(pumpUntil([&] { return !(windows = desktop->windowsOfPid(host->pid())).empty(); }, 15s));
        ASSERT_EQ(windows.size(), 1u);
        // Both hosts carry the same title, so the process id is what tells their windows apart.
        EXPECT_EQ(desktop->windowTitle(windows.front()), QString::fromUtf8("테스트 문서"));
        const auto windowClass = desktop->windowClass(windows.front());
        ASSERT_TRUE(windowClass);
        EXPECT_EQ(windowClass->instance, "quillmere_test_host");
    }
    // Activation moves between the two, and AT-SPI agrees on which window is active.
    for (TestHost* host : {&first, &second, &first}) {
        // The third turn goes back to the first host, which shows that a window that lost the
        // front can regain it.
        activate(*host, *desktop);
        AtspiElement app = host->application();
        EXPECT_TRUE(pumpUntil([&] {
            return bool(atspiCall([app](const Deadline&) { return atspi::activeWindow(app); }).value_or(AtspiElement{}));
        },
                              10s))
            << "AT-SPI does not report the activated window as active";
    }
}

TEST_F(TestHostDesktop, ReplacesTheSelectionThroughEditableText) {
    const QString text = QString::fromUtf8("가😀나다🙏");
    TestHost host;
    // Selects "나다", with a surrogate pair on each side, so a wrong offset would cut into a
    // neighbour.
    start(host, {.text = text, .selectFrom = 3, .selectTo = 5});
    AtspiElement app = host.application();
    AtspiElement editor = host.editor();
    auto focused = atspiCall([app](const Deadline& d) {
        return atspi::focusedElement(atspi::activeWindow(app), 12, 400, d);
    });
    ASSERT_TRUE(focused);
    EXPECT_TRUE(*focused == editor) << "the focused control is the editor, not its viewport";

    // Qt's bridge counts the inserted length in UTF-16 units, ATK in bytes; either way the
    // text after the insertion point must survive intact.
    ASSERT_EQ(atspiCall([editor](const Deadline&) { return atspi::replaceSelectedText(editor, QString::fromUtf8("하나님")); }),
              true);
    const auto after = host.waitForEditorText([](const QString& t) { return t.contains(QString::fromUtf8("하나님")); });
    // The inserted word is 3 UTF-16 units but 9 bytes in UTF-8, so a mix-up of the two would show
    // in the emoji after it.
    EXPECT_EQ(after, QString::fromUtf8("가😀하나님🙏"));
    // The host's own dump confirms the edit without relying on the AT-SPI text read.
    const auto html = host.dumpHtml();
    ASSERT_TRUE(html);
    QTextDocument document;
    document.setHtml(*html);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("가😀하나님🙏"));
}
