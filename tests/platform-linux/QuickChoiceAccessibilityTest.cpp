// The sermon screen's quick-choice buttons as a screen reader meets them: the application
// itself runs on the virtual desktop, and its picker buttons are found, read and pressed over
// AT-SPI through the project's accessibility client. A button's selection state is read out
// from its description ("선택됨" / "선택 안 됨") and its checked state.
#include "DesktopSession.h"
#include "platform/linux/AtspiAccessibility.h"
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <atspi/atspi.h>
#include <deque>

using namespace qm;
using namespace qm::test;

namespace {

// Compared as UTF-8 so that a failure prints readable text.
const std::string kSelected = "선택됨";
const std::string kUnselected = "선택 안 됨";

// The application, started on the sermon screen in a preview run (its settings and support
// folder are temporary) and stopped again at the end.
class QuickChoiceApp {
public:
    ~QuickChoiceApp() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    std::optional<QString> start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_ACCESSIBILITY", "1");
        env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        env.insert("TMPDIR", m_home.path());
        env.insert("QUILLMERE_SCREENSHOT_SECTION", QString::fromUtf8("예배 준비 도우미"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(QM_APP_BINARY), {QStringLiteral("--preview")});
        if (!m_process.waitForStarted(10000)) return "the application did not start: " + m_process.errorString();
        return std::nullopt;
    }
    int64_t pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// The first element with this role and title below `root`, breadth-first, through the AX
// vocabulary alone; null when there is none.
AxElement findElement(Accessibility& ax, const AxElement& root, const QString& role, const QString& title) {
    std::deque<AxElement> queue{root};
    for (int visited = 0; !queue.empty() && visited < 2000; ++visited) {
        AxElement e = std::move(queue.front());
        queue.pop_front();
        if (ax.stringAttribute(e, ax::attr::Role).optional() == role &&
            ax.stringAttribute(e, ax::attr::Title).optional() == title)
            return e;
        for (AxElement& child : ax.elementListAttribute(e, ax::attr::Children).optional().value_or(std::vector<AxElement>{}))
            queue.push_back(std::move(child));
    }
    return {};
}

std::string description(Accessibility& ax, const AxElement& e) {
    return ax.stringAttribute(e, ax::attr::Description).optional().value_or(QStringLiteral("(none)")).toStdString();
}

// AT-SPI's checked state of the button with this name; the AX vocabulary has no word for it,
// so it is read from libatspi. nullopt when the button is not found.
std::optional<bool> checkedState(const AtspiElement& app, const QString& name) {
    return atspiCall([app, name](const Deadline& d) -> std::optional<bool> {
               for (const atspi::ElementInfo& e : atspi::walk(app, 40, 2000, d).elements) {
                   if (e.ax.role != ax::role::Button || e.name != name) continue;
                   AtspiStateSet* set = atspi_accessible_get_state_set(e.element.get());
                   if (!set) return std::nullopt;
                   const bool checked = atspi_state_set_contains(set, ATSPI_STATE_CHECKED);
                   g_object_unref(set);
                   return checked;
               }
               return std::nullopt;
           },
                     20s)
        .value_or(std::nullopt);
}

std::string dumpButtons(const AtspiElement& app) {
    std::string out;
    const auto tree = atspiCall([app](const Deadline& d) { return atspi::walk(app, 40, 2000, d); }, 20s);
    if (!tree) return out;
    for (const atspi::ElementInfo& e : tree->elements)
        if (e.ax.role == ax::role::Button)
            out += "\"" + e.name.toStdString() + "\" — \"" + e.description.toStdString() + "\"\n";
    return out;
}

}  // namespace

// Buttons are named by their label (a category adds its books after a comma). Pressing an
// unselected one moves the selection: the two descriptions swap, and so do the checked states.
TEST(QuickChoiceAccessibility, SelectionStateIsReadAndPressedOverAtspi) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    QuickChoiceApp app;
    const auto error = app.start();
    ASSERT_FALSE(error) << error->toStdString();

    AtspiAccessibility ax;
    AxElement root;
    ASSERT_TRUE(pumpUntil([&] { return bool(root = ax.applicationElement(app.pid())); }, 30s))
        << "the application did not appear on the accessibility bus";
    const AtspiElement atspiApp =
        atspiCall([pid = int(app.pid())](const Deadline&) { return atspi::applicationForPid(pid); }).value_or(AtspiElement{});
    ASSERT_TRUE(atspiApp);

    // The pickers' selection is settled once the sermon data has loaded (insertion is
    // enabled then); a press before that could be overtaken by the load.
    AxElement insert;
    ASSERT_TRUE(pumpUntil([&] {
        if (!insert) insert = findElement(ax, root, ax::role::Button, QString::fromUtf8("LibreOffice Writer에 입력"));
        return insert && ax.boolAttribute(insert, ax::attr::Enabled).optional() == true;
    },
                          60s))
        << "the sermon screen did not become ready\n"
        << dumpButtons(atspiApp);

    struct Row {
        QString selected;    // selected on the screen's first showing
        QString unselected;  // pressed
    };
    // Categories first: choosing the other testament replaces them.
    const std::vector<Row> rows{
        {QString::fromUtf8("율법서(토라), 창·출·레·민·신"), QString::fromUtf8("역사서, 여호수아 ~ 에스더")},
        {QString::fromUtf8("구약"), QString::fromUtf8("신약")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unselected.toStdString());
        const AxElement selected = findElement(ax, root, ax::role::Button, row.selected);
        const AxElement unselected = findElement(ax, root, ax::role::Button, row.unselected);
        ASSERT_TRUE(selected && unselected) << dumpButtons(atspiApp);
        EXPECT_EQ(description(ax, selected), kSelected);
        EXPECT_EQ(description(ax, unselected), kUnselected);
        EXPECT_EQ(checkedState(atspiApp, row.selected), true);
        EXPECT_EQ(checkedState(atspiApp, row.unselected), false);

        ASSERT_TRUE(ax.performAction(unselected, ax::action::Press));
        EXPECT_TRUE(pumpUntil([&] {
            return description(ax, unselected) == kSelected && description(ax, selected) == kUnselected;
        },
                              10s))
            << "after the press: \"" << description(ax, selected) << "\", \"" << description(ax, unselected) << "\"";
        EXPECT_EQ(checkedState(atspiApp, row.selected), false);
        EXPECT_EQ(checkedState(atspiApp, row.unselected), true);
    }
}
