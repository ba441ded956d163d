// A screen reader beside a window that keeps changing: the real quillmere (beside the
// project's test host) has its screens changed by a press again and again — a Bible preview
// found and then one not found, template cards filtered away and back, the tool cards of one
// folder and then of another — and after every press the whole tree is read at once, as a
// screen reader reads a window that changes under it. The application must live through
// every round and write nothing on its output meanwhile.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include <gtest/gtest.h>
#include <atspi/atspi.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr int kRounds = 300;

// One element as a screen reader read it.
struct Read {
    QString role;  // AT-SPI's role name ("push button", "label", ...)
    QString name;
};

QString takeName(gchar* s) {
    const QString out = s ? QString::fromUtf8(s) : QString();
    g_free(s);
    return out;
}

void readShowing(AtspiAccessible* e, int depth, std::vector<Read>& out, const Deadline& deadline) {
    if (!e || depth > 80 || out.size() > 10000 || deadline.expired()) return;
    AtspiStateSet* states = atspi_accessible_get_state_set(e);
    const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    if (states) g_object_unref(states);
    if (!showing && depth > 1) return;  // a hidden section or page is not read out
    out.push_back({takeName(atspi_accessible_get_role_name(e, nullptr)), takeName(atspi_accessible_get_name(e, nullptr))});
    const int children = atspi_accessible_get_child_count(e, nullptr);
    for (int i = 0; i < children; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(e, i, nullptr);
        readShowing(child, depth + 1, out, deadline);
        if (child) g_object_unref(child);
    }
}

// What the application shows, read as a screen reader reads a window: each element's role,
// name, states and children, from the application down, what is not showing left out (none
// when the application did not answer).
std::vector<Read> readWholeTree(const AtspiElement& app) {
    return atspiCall(
               [app](const Deadline& deadline) {
                   std::vector<Read> out;
                   readShowing(app.get(), 0, out, deadline);
                   return out;
               },
               60s)
        .value_or(std::vector<Read>{});
}

// An element of this name (and, when given, role) is among those read.
bool shows(const std::vector<Read>& tree, const QString& name, const QString& role = QString()) {
    return std::any_of(tree.begin(), tree.end(), [&](const Read& e) { return e.name == name && (role.isEmpty() || e.role == role); });
}

// A button pressed again and again: the element found once, found again when the press fails
// (its row was made anew).
class Presser {
public:
    explicit Presser(AppUnderTest& app) : m_app(app) {}
    bool press(const QString& name) {
        AtspiElement& known = m_known[name];
        if (known && atspiCall([known](const Deadline&) { return atspi::press(known); }).value_or(false)) return true;
        const auto found = m_app.waitFor(ax::role::Button, name, 10s);
        if (!found) return false;
        known = found->element;
        return atspiCall([known](const Deadline&) { return atspi::press(known); }).value_or(false);
    }

private:
    AppUnderTest& m_app;
    std::map<QString, AtspiElement> m_known;
};

// One change of the screen per round: `change` presses (or types) and the whole tree is read
// at once, while the screen changes, and again until `settled` finds the round's screen in
// it (within a limit); the application must answer throughout and write nothing.
void churn(AppUnderTest& app, const std::function<bool(int)>& change,
           const std::function<bool(int, const std::vector<Read>&)>& settled) {
    const qsizetype quietFrom = app.output().size();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(change(round)) << app.dump();
        std::vector<Read> tree;
        const bool reached = pumpUntil([&] {
            tree = readWholeTree(app.application());
            return !app.running() || tree.empty() || settled(round, tree);
        },
                                       30s);
        ASSERT_TRUE(app.running()) << "the application ended while its tree was read";
        ASSERT_FALSE(tree.empty()) << "the application did not answer";
        ASSERT_TRUE(reached) << app.dump();
    }
    EXPECT_FALSE(readWholeTree(app.application()).empty());
    EXPECT_EQ(app.output().mid(quietFrom).toStdString(), "");
}

}  // namespace

TEST(ScreenReaderChurn, BiblePreviewsFoundAndNotFound) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    TestHostOptions options;
    options.text = u(u8"주일 설교 원고");
    const auto hostError = host.start(options);
    ASSERT_FALSE(hostError) << hostError->toStdString();
    AppUnderTest app;
    app.keepOutput();
    const auto error = app.start({QStringLiteral("QUILLMERE_HOST_PROFILE=test-host")});
    ASSERT_FALSE(error) << error->toStdString();
    app.dismissFirstRunGuide();
    ASSERT_TRUE(app.press(u(u8"예배 준비 도우미"))) << app.dump();
    const auto field = app.waitFor(ax::role::TextField, u(u8"성경구절"), 60s);
    ASSERT_TRUE(field) << "the sermon screen did not open\n"
                       << app.dump();
    const auto preview = app.waitFor(ax::role::Button, u(u8"미리보기"), 10s);
    ASSERT_TRUE(preview);
    const QString close = u(u8"미리보기 닫기");
    // The field and its button stay while the preview above them comes and goes.
    churn(
        app,
        [&](int round) {
            const QString reference = round % 2 == 0 ? QStringLiteral("요 3:16") : QStringLiteral("요 99:99");
            return atspiCall([e = field->element, reference](const Deadline&) { return atspi::setTextContents(e, reference); })
                       .value_or(false) &&
                   atspiCall([e = preview->element](const Deadline&) { return atspi::press(e); }).value_or(false);
        },
        [&](int round, const auto& tree) { return shows(tree, close) == (round % 2 == 0); });
}

TEST(ScreenReaderChurn, TemplateCardsFilteredAwayAndBack) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    app.keepOutput();
    {
        const QString path = app.homePath(QStringLiteral("data/Quillmere/TemplateLibrary.json"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        const QByteArray library = R"([
  {"id": "11111111-2222-4333-8444-555555555555", "name": "주보", "templates": [
    {"createdAt": "2026-03-01T09:15:30Z", "id": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", "name": "환영 인사",
     "pasteboardItems": [], "preview": "환영합니다", "text": "환영합니다\n"},
    {"createdAt": "2026-03-01T09:16:30Z", "id": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEF", "name": "축도",
     "pasteboardItems": [], "preview": "이제는 주 예수 그리스도의 은혜와", "text": "이제는 주 예수 그리스도의 은혜와\n"},
    {"createdAt": "2026-03-01T09:17:30Z", "id": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEF0", "name": "광고",
     "pasteboardItems": [], "preview": "이번 주 광고", "text": "이번 주 광고\n"}]}
])";
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(library) == library.size());
    }
    const auto error = app.start({QStringLiteral("QUILLMERE_HOST_PROFILE=test-host")});
    ASSERT_FALSE(error) << error->toStdString();
    app.dismissFirstRunGuide();
    const auto search = app.waitFor(ax::role::TextField, u(u8"모든 폴더의 템플릿 검색"), 60s);
    ASSERT_TRUE(search) << app.dump();
    ASSERT_TRUE(app.waitFor(ax::role::Button, u(u8"축도 템플릿 관리"), 30s)) << "the library's cards are not shown\n"
                                                                             << app.dump();
    churn(
        app,
        [&](int round) {
            const QString text = round % 2 == 0 ? u(u8"없는 말") : u(u8"환영");
            return atspiCall([e = search->element, text](const Deadline&) { return atspi::setTextContents(e, text); })
                .value_or(false);
        },
        [&](int round, const auto& tree) {
            return round % 2 == 0 ? shows(tree, u(u8"검색 결과가 없습니다"), QStringLiteral("label"))
                                  : shows(tree, u(u8"환영 인사 템플릿 관리"));
        });
}

TEST(ScreenReaderChurn, ToolCardsOfOneFolderThenAnother) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    app.keepOutput();
    const auto error = app.start({QStringLiteral("QUILLMERE_HOST_PROFILE=test-host")});
    ASSERT_FALSE(error) << error->toStdString();
    app.dismissFirstRunGuide();
    ASSERT_TRUE(app.press(u(u8"수정 도구"))) << app.dump();
    ASSERT_TRUE(app.waitFor(ax::role::TextField, u(u8"모든 폴더의 도구 검색"), 60s)) << app.dump();
    Presser folders(app);
    const QString text = u(u8"글자"), paragraph = u(u8"문단");
    churn(
        app, [&](int round) { return folders.press(round % 2 == 0 ? text : paragraph); },
        [&](int round, const auto& tree) {
            return shows(tree, round % 2 == 0 ? u(u8"중복 공백 정리 도구 관리") : u(u8"빈 줄 하나로 정리 도구 관리"));
        });
}
