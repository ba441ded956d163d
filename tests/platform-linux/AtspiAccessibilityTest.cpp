// The accessibility client over AT-SPI against the test host: the AX attributes the host
// automation reads, writes through settable attributes, the press action, and the host
// editor selector finding the test host's editor through this backend.
#include "DesktopSession.h"
#include "host-automation/NativeScrivelAXElementAccess.h"
#include "host-automation/ScrivelAXEditorSelector.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiAccessibilityTrust.h"
#include "platform/linux/X11Desktop.h"
#include <atspi/atspi-constants.h>
#include <gtest/gtest.h>
#include <QClipboard>
#include <QDBusConnection>
#include <QGuiApplication>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

// UTF-16: 가 0, 😀 1-2, 나 3, 다 4, 🙏 5-6.
const QString kText = QString::fromUtf8("가😀나다🙏");

// Each test gets a freshly started host whose editor holds kText with 😀 selected, and whose window
// is active before the body runs. `m_app` and `m_window` are then the roots from which the tests
// reach the editor. The derived fixtures change only how the host publishes its window, through
// `m_detached` and `m_twin`.
class AtspiAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString reason = desktopUnavailableReason(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        // Taken before the host starts, since the tests depend on which window is active; a second
        // test process on the same display blocks here until this one is done.
        m_lock.emplace();
        // The host takes the selection as start and end, so 1 to 3 covers both UTF-16 units of 😀.
        // The client reports the same selection as location 1, length 2.
        const auto error = m_host.start({.text = kText, .selectFrom = 1, .selectTo = 3, .detachedFrame = m_detached, .twinWindow = m_twin});
        ASSERT_FALSE(error) << error->toStdString();
        // The window manager gives the new window the focus; make sure of it.
        auto desktop = X11Desktop::open();
        ASSERT_TRUE(desktop);
        std::vector<X11Desktop::Window> windows;
        ASSERT_TRUE(pumpUntil([&] { return !(windows = desktop->windowsOfPid(m_host.pid())).empty(); }, 15s));
        desktop->requestActivation(windows.front());
        ASSERT_TRUE(pumpUntil([&] { return desktop->activeWindow() == windows.front(); }, 10s));

        m_app = m_ax.applicationElement(m_host.pid());
        ASSERT_TRUE(m_app);
        // An active X11 window does not yet mean that the accessibility side names a focused
        // window. The next line dereferences the result unchecked and relies on this wait.
        ASSERT_TRUE(pumpUntil([&] { return bool(m_ax.elementAttribute(m_app, ax::attr::FocusedWindow).optional()); }, 10s));
        m_window = *m_ax.elementAttribute(m_app, ax::attr::FocusedWindow);
    }

    QString str(const AxElement& e, const QString& name) { return m_ax.stringAttribute(e, name).optional().value_or("<none>"); }

    // The first descendant of `root` (breadth-first) with this role and title.
    AxElement find(const AxElement& root, const QString& role, const QString& title = {}) {
        // `root` is itself the first candidate. At most 400 elements are examined, which also ends
        // the search if the tree loops; past that the result is an empty element, which tests as
        // false.
        std::vector<AxElement> queue{root};
        for (size_t i = 0; i < queue.size() && i < 400; ++i) {
            // `e` points into `queue`, which a push_back may move. The children are fetched once,
            // before the first push, and `e` is not used after it; keep it so.
            const AxElement& e = queue[i];
            if (str(e, ax::attr::Role) == role && (title.isEmpty() || str(e, ax::attr::Title) == title)) return e;
            for (const AxElement& c : m_ax.elementListAttribute(e, ax::attr::Children).optional().value_or(std::vector<AxElement>{}))
                queue.push_back(c);
        }
        return {};
    }

    bool m_detached = false;
    bool m_twin = false;
    // Declared before `m_host` and so destroyed after it: the host has ended by the time the
    // desktop is free for the next test.
    std::optional<DesktopLock> m_lock;
    TestHost m_host;
    AtspiAccessibility m_ax;
    AxElement m_app;
    AxElement m_window;
};

// The host publishes its editor as LibreOffice Writer publishes the document it was started
// with on a Debian desktop: the editor's ancestors end at a parentless copy of the window,
// shorter than the window.
class AtspiDetachedFrameTest : public AtspiAccessibilityTest {
protected:
    // The flag goes first, because the base SetUp passes it to the host's command line.
    void SetUp() override {
        m_detached = true;
        AtspiAccessibilityTest::SetUp();
    }
};

// The same, beside a second window of the same title.
class AtspiDetachedFrameWithTwinTest : public AtspiAccessibilityTest {
protected:
    void SetUp() override {
        m_detached = true;
        m_twin = true;
        AtspiAccessibilityTest::SetUp();
    }
};

}  // namespace

TEST_F(AtspiAccessibilityTest, ReadsWindowFocusAndEditorInTheAxVocabulary) {
    EXPECT_TRUE(m_ax.isProcessTrusted(false));
    EXPECT_TRUE(AtspiAccessibilityTrust().isTrusted(true)) << "the harness switches toolkit accessibility on";
    EXPECT_EQ(str(m_app, ax::attr::Role), ax::role::Application);
    EXPECT_EQ(str(m_window, ax::attr::Role), ax::role::Window);
    EXPECT_EQ(str(m_window, ax::attr::Subrole), ax::subrole::StandardWindow);
    EXPECT_EQ(str(m_window, ax::attr::Title), QString::fromUtf8("테스트 문서"));
    const auto windows = m_ax.elementListAttribute(m_app, ax::attr::Windows);
    ASSERT_TRUE(windows.hasValue());
    ASSERT_EQ(windows->size(), 1u);
    EXPECT_TRUE(m_ax.isSameElement(windows->front(), m_window));

    const auto focused = m_ax.elementAttribute(m_app, ax::attr::FocusedUIElement);
    ASSERT_TRUE(focused.hasValue());
    const AxElement editor = *focused;
    EXPECT_EQ(str(editor, ax::attr::Role), ax::role::TextArea);
    EXPECT_TRUE(m_ax.isSameElement(*m_ax.elementAttribute(editor, ax::attr::Parent), m_window));
    EXPECT_EQ(m_ax.boolAttribute(editor, ax::attr::Enabled).optional(), true);
    EXPECT_EQ(str(editor, ax::attr::Value), kText);
    // Lengths count UTF-16 units, not characters: 1 + 2 + 1 + 1 + 2 = 7 for five characters.
    EXPECT_EQ(m_ax.integerAttribute(editor, ax::attr::NumberOfCharacters).optional(), 7);
    EXPECT_EQ(m_ax.rangeAttribute(editor, ax::attr::SelectedTextRange).optional(), (AxRange{1, 2}));
    EXPECT_EQ(str(editor, ax::attr::SelectedText), QString::fromUtf8("😀"));
    const auto ranges = m_ax.attribute(editor, ax::attr::SelectedTextRanges);
    ASSERT_TRUE(ranges && ranges->kind() == AxValue::Kind::List && ranges->items().size() == 1);
    EXPECT_EQ(ranges->items().front().toRange(), (AxRange{1, 2}));
    const auto pair = m_ax.parameterizedAttribute(editor, ax::param::StringForRange, AxValue::range(5, 2));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->toString(), QString::fromUtf8("🙏"));
    // Unit 6 is the second half of 🙏 and 6 + 2 runs past the end at 7, so no string comes back.
    EXPECT_FALSE(m_ax.parameterizedAttribute(editor, ax::param::StringForRange, AxValue::range(6, 2)));
    // An attribute with no AT-SPI counterpart is absent, not an error.
    EXPECT_TRUE(m_ax.stringAttribute(editor, ax::attr::Document).isMissing());
}

TEST_F(AtspiAccessibilityTest, WritesSelectionAndSelectedTextInUtf16) {
    const AxElement editor = *m_ax.elementAttribute(m_app, ax::attr::FocusedUIElement);
    EXPECT_EQ(m_ax.isAttributeSettable(editor, ax::attr::SelectedTextRange), true);
    EXPECT_EQ(m_ax.isAttributeSettable(editor, ax::attr::SelectedText), true);
    EXPECT_EQ(m_ax.isAttributeSettable(m_window, ax::attr::SelectedText), false);

    // Units 3 and 4 are 나다. AT-SPI counts characters, where they are 2 and 3 because 😀 before them
    // counts once, so an offset passed on unconverted would select 다🙏.
    ASSERT_TRUE(m_ax.setAttribute(editor, ax::attr::SelectedTextRange, AxValue::range(3, 2)));
    EXPECT_EQ(str(editor, ax::attr::SelectedText), QString::fromUtf8("나다"));
    // Unit 2 is the second half of 😀, so the range has no counterpart in characters and is
    // refused. The selection has to stay on 나다, as the next write replaces whatever is selected.
    EXPECT_FALSE(m_ax.setAttribute(editor, ax::attr::SelectedTextRange, AxValue::range(2, 1))) << "splits 😀";
    ASSERT_TRUE(m_ax.setAttribute(editor, ax::attr::SelectedText, AxValue::string(QString::fromUtf8("하나님"))));
    EXPECT_EQ(str(editor, ax::attr::Value), QString::fromUtf8("가😀하나님🙏"));
}

TEST_F(AtspiAccessibilityTest, ToolbarControlsAndThePressAction) {
    const AxElement toolbar = find(m_window, ax::role::Toolbar);
    ASSERT_TRUE(toolbar);
    const AxElement field = find(toolbar, ax::role::TextField, QString::fromUtf8("줄 간격"));
    ASSERT_TRUE(field);
    EXPECT_EQ(str(field, ax::attr::Value), "160");
    EXPECT_EQ(str(find(toolbar, ax::role::StaticText), ax::attr::Value), "%");
    const auto stepper = m_ax.attribute(find(toolbar, ax::role::Incrementor), ax::attr::Value);
    ASSERT_TRUE(stepper && stepper->kind() == AxValue::Kind::Real);
    EXPECT_EQ(stepper->toReal(), 160.0);

    const AxElement copy = find(toolbar, ax::role::Button, QString::fromUtf8("복사하기"));
    const AxElement paste = find(toolbar, ax::role::Button, QString::fromUtf8("붙이기"));
    ASSERT_TRUE(copy && paste);
    EXPECT_EQ(m_ax.boolAttribute(copy, ax::attr::Enabled).optional(), true) << "the host has a selection";
    // This process owns the clipboard, and on X11 the owner hands the text over when the host asks
    // for it. The wait below therefore has to turn this process's event loop, as pumpUntil does; a
    // plain sleep would leave the paste unanswered.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("은혜"));
    ASSERT_TRUE(m_ax.performAction(paste, ax::action::Press));
    const AxElement editor = *m_ax.elementAttribute(m_app, ax::attr::FocusedUIElement);
    // A successful press does not say that the text has changed yet, so the editor is polled. The
    // paste replaces the selected 😀, units 1 and 2, which turns 가😀나다🙏 into 가은혜나다🙏.
    EXPECT_TRUE(pumpUntil([&] { return str(editor, ax::attr::Value) == QString::fromUtf8("가은혜나다🙏"); }, 10s))
        << str(editor, ax::attr::Value).toStdString();
    EXPECT_FALSE(m_ax.performAction(paste, "AXShowMenu"));
}

TEST_F(AtspiAccessibilityTest, EditorSelectorFindsTheTestHostEditor) {
    NativeScrivelAXElementAccess access(m_ax);
    ScrivelAXEditorSelector selector(access);
    const AxElement focused = *m_ax.elementAttribute(m_app, ax::attr::FocusedUIElement);
    for (auto purpose : {ScrivelAXEditorPurpose::editableInsertion, ScrivelAXEditorPurpose::readSelection}) {
        const auto snapshot = selector.uniqueSnapshot(focused, m_window, purpose);
        ASSERT_TRUE(snapshot) << "purpose " << int(purpose);
        EXPECT_TRUE(m_ax.isSameElement(snapshot->element, focused));
        EXPECT_EQ(snapshot->document, kText);
        EXPECT_EQ(snapshot->selectedText, QString::fromUtf8("😀"));
        ASSERT_TRUE(snapshot->selectionRange);
        EXPECT_EQ(snapshot->selectionRange->location, 1);
        EXPECT_EQ(snapshot->selectionRange->length, 2);
        EXPECT_TRUE(snapshot->isEditable);
    }
    // Searching from the window finds the same single editor.
    EXPECT_TRUE(selector.uniqueSnapshot(m_window, m_window, ScrivelAXEditorPurpose::editableInsertion));
}

TEST_F(AtspiDetachedFrameTest, TheEditorBelowAParentlessCopyOfTheWindowIsFoundAndItsAncestorsMeetTheWindow) {
    const AxElement focused = *m_ax.elementAttribute(m_app, ax::attr::FocusedUIElement);
    ASSERT_EQ(str(focused, ax::attr::Role).toStdString(), "AXTextArea");
    // As published, the editor's ancestors end at a window the application does not list.
    const AtspiElement application = m_host.application();
    // Asked of AT-SPI directly, beneath the client, to prove that the host really sets up the
    // case; otherwise the rest of the test could pass on an ordinary window.
    const auto ends = atspiCall([application](const Deadline& deadline) {
        AtspiElement top = atspi::focusedElement(application, 12, 400, deadline);
        // The climb stops at an element without a parent or after ten steps. That is why the
        // parent is asked for once more below: it tells a real end from a used-up limit.
        for (int i = 0; i < 10 && atspi::parent(top); ++i) top = atspi::parent(top);
        bool listed = false;
        std::optional<QRect> window;
        // `window` keeps the box of the last child looked at, which is enough here as this fixture
        // starts the host with no twin.
        for (const AtspiElement& w : atspi::children(application)) {
            listed = listed || w == top;
            window = atspi::extents(w);
        }
        return std::tuple(atspi::role(top).value_or(-1), !atspi::parent(top) && !listed, atspi::extents(top), window);
    });
    ASSERT_TRUE(ends);
    const auto& [role, detached, frameBox, windowBox] = *ends;
    ASSERT_EQ(role, ATSPI_ROLE_FRAME);
    ASSERT_TRUE(detached) << "the test host did not publish a detached frame";
    // As Writer's: the same left, top and width, 25 px shorter.
    ASSERT_TRUE(frameBox && windowBox);
    EXPECT_EQ(frameBox->topLeft(), windowBox->topLeft());
    EXPECT_EQ(frameBox->width(), windowBox->width());
    EXPECT_EQ(frameBox->height(), windowBox->height() - 25);

    // Through the backend, the chain meets the application's window.
    AxElement current = focused;
    int steps = 0;
    // Three things end the climb: ten steps, an empty element where no parent was given, or the
    // window. Only the last passes the check after it.
    for (; steps < 10 && current && !m_ax.isSameElement(current, m_window); ++steps)
        current = m_ax.elementAttribute(current, ax::attr::Parent).optional().value_or(AxElement{});
    EXPECT_TRUE(current && m_ax.isSameElement(current, m_window)) << "after " << steps << " steps";

    NativeScrivelAXElementAccess access(m_ax);
    ScrivelAXEditorSelector selector(access);
    for (auto purpose : {ScrivelAXEditorPurpose::editableInsertion, ScrivelAXEditorPurpose::readSelection}) {
        const auto snapshot = selector.uniqueSnapshot(focused, m_window, purpose);
        ASSERT_TRUE(snapshot) << "purpose " << int(purpose);
        EXPECT_TRUE(m_ax.isSameElement(snapshot->element, focused));
        EXPECT_EQ(snapshot->selectedText, QString::fromUtf8("😀"));
        EXPECT_TRUE(snapshot->isEditable);
    }
}

// Here the frame could stand for either of two windows, and the client must leave the chain open
// rather than choose one: a wrong choice would tie the editor to a window it does not belong to.
TEST_F(AtspiDetachedFrameWithTwinTest, AParentlessFrameBesideTwoWindowsOfItsNameStandsForNeither) {
    const auto windows = m_ax.elementListAttribute(m_app, ax::attr::Windows).optional().value_or(std::vector<AxElement>{});
    ASSERT_EQ(windows.size(), 2u) << "the test host did not show its twin window";
    for (const AxElement& w : windows) ASSERT_EQ(str(w, ax::attr::Title), QString::fromUtf8("테스트 문서"));
    AxElement editor;
    // Going down works where going up does not: a window lists the editor among its descendants,
    // while the editor's own parents lead elsewhere. The first window with a text area supplies
    // the editor.
    for (const AxElement& w : windows)
        if (!editor) editor = find(w, ax::role::TextArea);
    ASSERT_TRUE(editor);

    // The editor's ancestors meet neither window: they end at the parentless frame.
    AxElement current = editor;
    AxElement top;
    for (int steps = 0; steps < 10 && current; ++steps) {
        for (const AxElement& w : windows) EXPECT_FALSE(m_ax.isSameElement(current, w)) << "after " << steps << " steps";
        top = current;
        current = m_ax.elementAttribute(current, ax::attr::Parent).optional().value_or(AxElement{});
    }
    // Empty means that the chain ended by itself within the ten steps, so `top` is its true end.
    EXPECT_FALSE(current);
    EXPECT_EQ(str(top, ax::attr::Role), ax::role::Window);

    // So no window offers the editor for reading or writing.
    NativeScrivelAXElementAccess access(m_ax);
    ScrivelAXEditorSelector selector(access);
    for (const AxElement& w : windows)
        for (auto purpose : {ScrivelAXEditorPurpose::editableInsertion, ScrivelAXEditorPurpose::readSelection})
            EXPECT_FALSE(selector.uniqueSnapshot(editor, w, purpose)) << "purpose " << int(purpose);
}

// Whether toolkit accessibility is on, as the session bus tells: on in the test desktop; a
// service that gives no answer within the limit is no answer, not "off"; a name nobody owns
// is off.
TEST(AtspiAccessibilityTrustSetting, NoAnswerIsNotTakenForOff) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    EXPECT_EQ(AtspiAccessibilityTrust::toolkitAccessibilitySetting(), std::optional<bool>(true));

    // A second connection of this process owns the name, with an object whose calls are
    // served on this thread: while the call blocks it, no answer can come.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("silent"));
    ASSERT_TRUE(other.isConnected());
    const QString silentName = QStringLiteral("kr.quillmere.test.Silent%1").arg(::getpid());
    ASSERT_TRUE(other.registerService(silentName));
    QObject silent;
    ASSERT_TRUE(other.registerObject(QStringLiteral("/org/a11y/bus"), &silent, QDBusConnection::ExportAllContents));
    // The name has an owner, so the bus delivers the call and nothing replies; the 500 ms limit
    // has to yield nullopt, which a caller can tell from `false`.
    EXPECT_EQ(AtspiAccessibilityTrust::toolkitAccessibilitySetting(silentName, 500ms), std::nullopt);

    const QString unowned = QStringLiteral("kr.quillmere.test.Nobody%1").arg(::getpid());
    EXPECT_EQ(AtspiAccessibilityTrust::toolkitAccessibilitySetting(unowned), std::optional<bool>(false));
    // The connection's name is known to the whole process, so the object, the service and the
    // connection are all given up, in the reverse of the order they were set up.
    other.unregisterObject(QStringLiteral("/org/a11y/bus"));
    other.unregisterService(silentName);
    QDBusConnection::disconnectFromBus(QStringLiteral("silent"));
}
