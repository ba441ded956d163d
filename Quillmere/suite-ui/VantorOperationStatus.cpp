/*
 * Converts the two status enums to and from their raw strings, and derives an operation status's
 * texts and host validation from its case. Each enum has one table that serves both directions, so
 * a new case needs one new row there.
 */
#include "suite-ui/VantorOperationStatus.h"

namespace {
// Linear search; the array reference lets N be deduced from the table. A value without a row gives
// a null string.
template <class E, size_t N> QString rawOf(E e, const std::pair<E, const char*> (&table)[N]) {
    for (const auto& [c, raw] : table)
        if (c == e) return QString::fromLatin1(raw);
    return {};
}
// The comparison is exact and case-sensitive, so "Confirmed" gives no case.
template <class E, size_t N> std::optional<E> caseOf(const QString& raw, const std::pair<E, const char*> (&table)[N]) {
    for (const auto& [c, r] : table)
        if (raw == QLatin1String(r)) return c;
    return std::nullopt;
}
const std::pair<VantorCompletionEvidence, const char*> evidenceTable[] = {
    {VantorCompletionEvidence::localCompleted, "localCompleted"},
    {VantorCompletionEvidence::hostConfirmed, "hostConfirmed"},
};
const std::pair<VantorHostValidation, const char*> validationTable[] = {
    {VantorHostValidation::notApplicable, "notApplicable"},
    {VantorHostValidation::confirmed, "confirmed"},
    {VantorHostValidation::sentUnconfirmed, "sentUnconfirmed"},
};
}  // namespace

QString rawValue(VantorCompletionEvidence e) { return rawOf(e, evidenceTable); }
std::optional<VantorCompletionEvidence> vantorCompletionEvidence(const QString& raw) { return caseOf(raw, evidenceTable); }
QString rawValue(VantorHostValidation v) { return rawOf(v, validationTable); }
std::optional<VantorHostValidation> vantorHostValidation(const QString& raw) { return caseOf(raw, validationTable); }

QString VantorOperationStatus::headline() const {
    switch (m_case) {
    case Case::idle: return QStringLiteral("준비됨");
    case Case::cancelling: return QStringLiteral("취소하는 중…");
    case Case::cancelled: return QStringLiteral("작업을 취소했습니다");
    // Progress, success, sentUnconfirmed and error show the headline given to their factory.
    default: return m_headline;
    }
}

std::optional<QString> VantorOperationStatus::detail() const {
    switch (m_case) {
    case Case::sentUnconfirmed:
    case Case::error: return m_message;
    // A present but empty string, so a caller must test for emptiness as well as for presence.
    case Case::idle: return QString();
    case Case::cancelled: return QStringLiteral("작업을 취소했습니다.");
    default: return std::nullopt;
    }
}

VantorHostValidation VantorOperationStatus::hostValidation() const {
    // Both conditions count: a success with localCompleted evidence falls through to
    // notApplicable, and the evidence is ignored in any other case.
    if (m_case == Case::success && m_evidence == VantorCompletionEvidence::hostConfirmed) return VantorHostValidation::confirmed;
    if (m_case == Case::sentUnconfirmed) return VantorHostValidation::sentUnconfirmed;
    return VantorHostValidation::notApplicable;
}
