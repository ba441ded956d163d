/*
 * Keeps a bounded list of timed events and turns it, with the session's facts, into a Korean
 * plain-text report. record() keeps m_entries in time order and within m_limit, and report()
 * prints them in that order below the header lines. Text from the context is shortened on the way:
 * versions pass through boundedIdentifier(), longer texts through firstGraphemes().
 */
#include "templates/SessionDiagnosticLog.h"

#include "foundation/Ids.h"
#include "foundation/Text.h"

#include <QStringList>

namespace qm {

void SessionDiagnosticLog::record(Event event) {
    QDateTime at = m_now();
    // A clock set back can't break the order: after an entry at 10:00:05, a reading of 10:00:03 is
    // stored as 10:00:05.
    if (!m_entries.empty() && m_entries.back().timestamp > at) at = m_entries.back().timestamp;
    m_entries.push_back({at, event});
    while (int64_t(m_entries.size()) > std::max<int64_t>(m_limit, 0)) m_entries.erase(m_entries.begin());
}

QString SessionDiagnosticLog::label(Event event) {
    // Indexed by the enum's value, so the labels must stay in the order of Event, and a new event
    // needs its label at the same position.
    static const char* const labels[] = {
        "세션 시작",
        "템플릿 저장 성공",
        "템플릿 저장 실패",
        "외부 템플릿 변경 감지",
        "외부 템플릿 다시 읽기 성공",
        "외부 템플릿 다시 읽기 실패",
        "템플릿 복구 필요",
        "템플릿 복구 성공",
        "템플릿 복구 실패",
        "템플릿 불러오기 미리보기",
        "템플릿 불러오기 확정",
        "템플릿 불러오기 취소",
        "템플릿 불러오기 거부",
        "설정 저장 실패",
        "손상된 설정 파일 보관",
    };
    return QString::fromUtf8(labels[static_cast<int>(event)]);
}

namespace {

bool keptInIdentifier(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;
    default: return c == U'.' || c == U'_' || c == U'-';
    }
}

QString firstGraphemes(const QString& s, size_t count) {
    const auto clusters = text::graphemeRanges(s);
    // The start of cluster number `count` is the end of the first `count` clusters, so no visible
    // character is cut in two.
    return clusters.size() > count ? s.left(clusters[count].location) : s;
}

QString versionOrUnknown(const std::optional<QString>& version) {
    return SessionDiagnosticLog::boundedIdentifier(version).value_or(QStringLiteral("알 수 없음"));
}

}  // namespace

std::optional<QString> SessionDiagnosticLog::boundedIdentifier(const std::optional<QString>& input) {
    if (!input) return std::nullopt;
    QString kept;
    // Walks code points, not UTF-16 units, as half of a surrogate pair has no letter category and
    // would be dropped. Filtering comes before the limit of 40: "1.4.2 (beta)" becomes
    // "1.4.2beta".
    for (const char32_t c : input->toUcs4())
        if (keptInIdentifier(c)) kept += QString::fromUcs4(&c, 1);
    if (kept.isEmpty()) return std::nullopt;
    const auto clusters = text::graphemeRanges(kept);
    if (clusters.size() > 40) kept.truncate(clusters[40].location);
    return kept;
}

QString SessionDiagnosticLog::report(const SessionDiagnosticContext& c) const {
    QStringList lines{
        QStringLiteral("퀼미어 세션 진단"),
        QStringLiteral("앱 버전: ") + versionOrUnknown(c.appVersion),
        QStringLiteral("빌드: ") + versionOrUnknown(c.buildVersion),
        // Linux: the system line names the operating system rather than one vendor's.
        QStringLiteral("운영체제: ") + firstGraphemes(c.operatingSystemVersion, 120),
        QStringLiteral("접근성(보조 기술) 권한: ") + (c.accessibilityTrusted ? QStringLiteral("허용") : QStringLiteral("확인 필요")),
        QStringLiteral("템플릿 저장소: ") + (c.templateRecoveryRequired ? QStringLiteral("복구 필요") : QStringLiteral("정상")),
        QStringLiteral("작업 상태: ") + (c.operationInProgress ? QStringLiteral("진행 중") : QStringLiteral("대기")),
        QStringLiteral("템플릿 통계: 폴더 ") + QString::number(std::max<int64_t>(c.folderCount, 0)) + QStringLiteral("개, 템플릿 ") +
            QString::number(std::max<int64_t>(c.templateCount, 0)) + QStringLiteral("개"),
        QStringLiteral("최근 보호 이벤트(최대 ") + QString::number(m_limit) + QStringLiteral("개):"),
    };
    if (!c.configurationNotice.isEmpty())
        lines.insert(lines.size() - 1, QStringLiteral("설정 알림: ") + firstGraphemes(c.configurationNotice, 400));
    for (const Entry& e : m_entries) lines << formatIso8601(e.timestamp) + QStringLiteral(" · ") + label(e.event);
    return lines.join(u'\n');
}

}  // namespace qm
