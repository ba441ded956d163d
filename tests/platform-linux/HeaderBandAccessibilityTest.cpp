// The header band of the running application as a screen reader meets it: the coming
// Sunday with its season and colour, and the verse of the reading slot with its caption,
// read over AT-SPI. The day is set through the program's clock (QUILLMERE_CLOCK_START), the
// calendar preferences through its settings file; the built-in 2026 calendar and the built-in
// 개역한글 (whose verse texts are placeholders) supply the rest.
#include "DesktopSession.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {


class HeaderBandApp {
public:
    ~HeaderBandApp() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // Starts the application as a user would (no preview run), with fresh folders.
    std::optional<QString> start(const QString& clockStart, const QByteArray& preferences) {
        if (!preferences.isEmpty()) {
            // The settings file with the calendar record as its one value (a data value).
            QDir().mkpath(m_home.filePath(QStringLiteral("config/Quillmere")));
            QFile f(m_home.filePath(QStringLiteral("config/Quillmere/kr.quillmere.Quillmere.plist")));
            if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the settings file");
            f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>Quillmere.churchCalendar.preferences.v1</key><data>" +
                    preferences.toBase64() + "</data></dict></plist>\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_ACCESSIBILITY", "1");
        env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        env.insert("QUILLMERE_CLOCK_START", clockStart);
        env.insert("QUILLMERE_SCREENSHOT_SECTION", u(u8"템플릿"));  // opens the window without the guide
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(QM_APP_BINARY), {});
        if (!m_process.waitForStarted(10000)) return "the application did not start: " + m_process.errorString();
        return std::nullopt;
    }
    int pid() const { return int(m_process.processId()); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// Every element's name, breadth-first.
QStringList names(const AtspiElement& app) {
    QStringList out;
    const auto tree = atspiCall([app](const Deadline& d) { return atspi::walk(app, 40, 3000, d); }, 20s);
    if (tree)
        for (const atspi::ElementInfo& e : tree->elements) out << e.name;
    return out;
}

QString firstStartingWith(const QStringList& all, const QString& prefix) {
    for (const QString& n : all)
        if (n.startsWith(prefix)) return n;
    return {};
}

}  // namespace

TEST(HeaderBandAccessibility, SundayAndVerseAreReadOverAtspi) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    struct Row {
        const char* name;
        QString clockStart;
        QByteArray preferences;
        QString sunday;   // the Sunday element's whole name
        QString verse;    // the verse element's whole name
        QString caption;  // the caption's title
    };
    const QByteArray lectionary =
        R"({"isEnabled":true,"displayMode":"importantOnly","usesDefaultImportantList":true,"importantCommemorationIDs":[],)"
        R"("bibleMode":"lectionary","readingKind":"gospel"})";
    const std::vector<Row> rows{
        {"an ordinary week, the day's verse", QStringLiteral("2026-06-17T10:00:00+09:00"), {}, u(u8"다가오는 주일 2026.06.21, 성령강림절 후 제4주, 녹색"), u(u8"말씀 본문: 데살로니가전서 5장 16절 본문 자리\n데살로니가전서 5장 17절 본문 자리\n데살로니가전서 5장 18절 본문 자리"), u(u8"오늘의 말씀")},
        {"Easter week, the gospel of the lectionary", QStringLiteral("2026-04-01T10:00:00+09:00"), lectionary,
         u(u8"다가오는 주일 2026.04.05, 부활주일 · 고난주간, 흰색"), u(u8"말씀 본문: 마태복음 28장 1절 본문 자리"),
         u(u8"성서일과 · 복음서")},
        {"Advent, the calendar switched off", QStringLiteral("2026-11-25T10:00:00+09:00"),
         R"({"isEnabled":false,"displayMode":"all","usesDefaultImportantList":true,"importantCommemorationIDs":[],)"
         R"("bibleMode":"lectionary","readingKind":"gospel"})",
         QString(), u(u8"말씀 본문: 데살로니가전서 5장 16절 본문 자리\n데살로니가전서 5장 17절 본문 자리\n데살로니가전서 5장 18절 본문 자리"),
         u(u8"오늘의 말씀")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DesktopLock lock;
        HeaderBandApp app;
        const auto error = app.start(r.clockStart, r.preferences);
        ASSERT_FALSE(error) << error->toStdString();
        AtspiElement atspiApp;
        ASSERT_TRUE(pumpUntil([&] {
            atspiApp = atspiCall([pid = app.pid()](const Deadline&) { return atspi::applicationForPid(pid); }).value_or(AtspiElement{});
            return bool(atspiApp);
        },
                              30s))
            << "the application did not appear on the accessibility bus";

        // The verse is there once the built-in Bible has loaded.
        QStringList all;
        EXPECT_TRUE(pumpUntil([&] {
            all = names(atspiApp);
            return firstStartingWith(all, u(u8"말씀 본문: ")) == r.verse;
        },
                              60s))
            << "verse: " << firstStartingWith(all, u(u8"말씀 본문: ")).toStdString();
        EXPECT_EQ(firstStartingWith(all, u(u8"다가오는 주일 ")), r.sunday);
        EXPECT_TRUE(all.contains(r.caption)) << all.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(all.contains(u(u8"데살로니가전서 5:16-18")) || !r.caption.startsWith(u(u8"오늘")));
    }
}
