/*
 * Carries the kind of a failure as an exception, so that a catcher can branch on the kind or show
 * its sentence; what() gives only a fixed name.
 */
#pragma once
// Failures of the last-proposal file, each with its one Korean sentence.
#include <QString>
#include <exception>

namespace qm {

enum class AIHistoryErrorKind { readFailed,
                                invalidRecord,
                                unexpectedItem,
                                saveFailed,
                                removeFailed };

QString description(AIHistoryErrorKind kind);

class AIHistoryError : public std::exception {
public:
    explicit AIHistoryError(AIHistoryErrorKind kind) : m_kind(kind) {}
    AIHistoryErrorKind kind() const { return m_kind; }
    // The qualification is needed because this member hides the free function of the same name.
    QString description() const { return qm::description(m_kind); }
    const char* what() const noexcept override { return "AIHistoryError"; }
private:
    AIHistoryErrorKind m_kind;
};

}  // namespace qm
