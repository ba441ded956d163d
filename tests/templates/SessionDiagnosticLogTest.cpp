// The session log's records and its support report, line by line.
#include "templates/SessionDiagnosticLog.h"
#include <QTimeZone>
#include <gtest/gtest.h>

namespace qm {
namespace {

using Event = SessionDiagnosticLog::Event;

// Fixed to one UTC day, so the reports below can expect literal text such as 2026-03-01T10:00:05Z
// on a machine in any time zone.
QDateTime at(int h, int m, int s) { return QDateTime(QDate(2026, 3, 1), QTime(h, m, s), QTimeZone::utc()); }

// The complete report for context() with no events. It has nine lines and no final newline,
// because each event brings its own leading newline.
const QString kHead = QStringLiteral("퀼미어 세션 진단\n앱 버전: 1.2.0\n빌드: 7\n운영체제: Debian GNU/Linux 12 (bookworm)\n"
                                     "접근성(보조 기술) 권한: 확인 필요\n템플릿 저장소: 정상\n작업 상태: 대기\n"
                                     "템플릿 통계: 폴더 1개, 템플릿 0개\n최근 보호 이벤트(최대 40개):");

// The fields not set here keep their defaults, and kHead depends on those: the permission line,
// the store line, the idle state and the count of 0 templates. Changing a default in the struct
// changes the expected text here.
SessionDiagnosticContext context() {
    SessionDiagnosticContext c;
    c.appVersion = QStringLiteral("1.2.0");
    c.buildVersion = QStringLiteral("7");
    c.operatingSystemVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    c.folderCount = 1;
    return c;
}

TEST(SessionDiagnosticLog, AnEmptyLogEndsOnTheNinthLine) {
    const SessionDiagnosticLog log(40, [] { return at(9, 0, 0); });
    EXPECT_EQ(log.report(context()), kHead);
}

TEST(SessionDiagnosticLog, ARefusedConfigurationIsReportedBeforeTheEvents) {
    const SessionDiagnosticLog log(40, [] { return at(9, 0, 0); });
    SessionDiagnosticContext c = context();
    c.configurationNotice = QStringLiteral("호스트 설정을 쓰지 않았습니다(QUILLMERE_HOST_PROFILE: 알 수 없는 호스트 이름 ‘x’). "
                                           "기본값인 LibreOffice Writer로 연결합니다.");
    // The notice adds one line between the statistics and the event heading. The other lines are
    // the same as in kHead.
    EXPECT_EQ(log.report(c),
              QStringLiteral("퀼미어 세션 진단\n앱 버전: 1.2.0\n빌드: 7\n운영체제: Debian GNU/Linux 12 (bookworm)\n"
                             "접근성(보조 기술) 권한: 확인 필요\n템플릿 저장소: 정상\n작업 상태: 대기\n"
                             "템플릿 통계: 폴더 1개, 템플릿 0개\n"
                             "설정 알림: 호스트 설정을 쓰지 않았습니다(QUILLMERE_HOST_PROFILE: 알 수 없는 호스트 이름 ‘x’). "
                             "기본값인 LibreOffice Writer로 연결합니다.\n최근 보호 이벤트(최대 40개):"));
}

TEST(SessionDiagnosticLog, TheFortyFirstRecordDropsTheOldestAndTimesNeverGoBack) {
    // The second reading is two seconds earlier than the first, as when the system clock is
    // corrected during a session.
    std::vector<QDateTime> clock{at(10, 0, 5), at(10, 0, 3)};
    // Thirty-nine more readings, 10:01:00 to 10:01:38, make 41 in all, one for each record()
    // below.
    for (int i = 0; i < 39; ++i) clock.push_back(at(10, 1, i));
    size_t next = 0;
    // Every call uses up one reading, so the log must read the clock exactly once per record and
    // not at all in report().
    SessionDiagnosticLog log(40, [&] { return clock[next++]; });
    log.record(Event::sessionStarted);
    log.record(Event::templateRecoveryRequired);  // the clock went back: stamped 10:00:05 too
    EXPECT_EQ(log.entries()[1], (SessionDiagnosticLog::Entry{at(10, 0, 5), Event::templateRecoveryRequired}));
    // With the two records above this fills the log to exactly 40. These saves take the readings
    // 10:01:00 to 10:01:37.
    for (int i = 0; i < 38; ++i) log.record(Event::templateSaved);
    ASSERT_EQ(log.entries().size(), 40u);
    log.record(Event::templateImportRejected);  // the 41st
    ASSERT_EQ(log.entries().size(), 40u);
    // sessionStarted was the oldest record, so it is the one that gave way.
    EXPECT_EQ(log.entries().front().event, Event::templateRecoveryRequired);
    EXPECT_EQ(log.entries().back(), (SessionDiagnosticLog::Entry{at(10, 1, 38), Event::templateImportRejected}));
    const QString report = log.report(context());
    // Events are listed oldest first, and the recovery record shows the raised time 10:00:05, not
    // the 10:00:03 the clock gave.
    EXPECT_TRUE(report.startsWith(kHead + QStringLiteral("\n2026-03-01T10:00:05Z · 템플릿 복구 필요\n2026-03-01T10:01:00Z · 템플릿 저장 성공\n")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("\n2026-03-01T10:01:38Z · 템플릿 불러오기 거부")));
}

TEST(SessionDiagnosticLog, VersionStringsAreReducedToSafeIdentifiers) {
    struct Row {
        // An absent input and an input with nothing usable left both come out as nullopt, never as
        // an empty string.
        std::optional<QString> input;
        std::optional<QString> expected;
    };
    const QString sixtyLetters = QString(60, u'v');
    // Letters, digits, dots, hyphens, underscores and combining marks stay; spaces, brackets,
    // slashes, control characters and emoji go. The limit of 40 counts a letter with its mark as
    // one character: 39 a's plus an accented e are 41 code units but 40 characters, so only the z
    // is cut.
    const std::vector<Row> rows{
        {QStringLiteral("1.2.0 (beta)"), QStringLiteral("1.2.0beta")},
        {QStringLiteral(" /() \\/ "), std::nullopt},
        {std::nullopt, std::nullopt},
        {sixtyLetters, QString(40, u'v')},
        {QStringLiteral("e\u0301_rc-2"), QStringLiteral("e\u0301_rc-2")},                                 // the combining mark stays
        {QString(39, u'a') + QStringLiteral("e\u0301z"), QString(39, u'a') + QStringLiteral("e\u0301")},  // 40 characters
        {QStringLiteral("Ⅻ판\t\n😀"), QStringLiteral("Ⅻ판")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.input.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(SessionDiagnosticLog::boundedIdentifier(r.input), r.expected);
    }
    SessionDiagnosticContext c = context();
    c.appVersion = QStringLiteral("1.2.0 (beta)");
    // Nothing is left of this build string, so the report prints its word for unknown.
    c.buildVersion = QStringLiteral(" / ");
    // Negative counts are reported as 0.
    c.folderCount = -2;
    c.templateCount = -9;
    // The system version has its own limit of 120 characters: 119 o's and the accented e fit, and
    // the x is cut. Its spaces, slash and brackets are kept, as kHead shows.
    c.operatingSystemVersion = QString(119, u'o') + QStringLiteral("e\u0301x");
    EXPECT_EQ(SessionDiagnosticLog(40, [] { return at(9, 0, 0); }).report(c), QStringLiteral("퀼미어 세션 진단\n앱 버전: 1.2.0beta\n빌드: 알 수 없음\n운영체제: ") + QString(119, u'o') +
                                                                                  QStringLiteral("e\u0301\n접근성(보조 기술) 권한: 확인 필요\n템플릿 저장소: 정상\n작업 상태: 대기\n"
                                                                                                 "템플릿 통계: 폴더 0개, 템플릿 0개\n최근 보호 이벤트(최대 40개):"));
}

}  // namespace
}  // namespace qm
