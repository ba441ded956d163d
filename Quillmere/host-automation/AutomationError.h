#pragma once
// The thirteen host-automation failures the user sees, with their Korean messages, and the
// exception that carries one of them out of a host operation.
#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <exception>

namespace qm {

enum class AutomationError {
    noScrivel,
    activationFailed,
    noSelection,
    accessibility,
    copyFailed,
    imageFailed,
    rangeUnavailable,
    rangeNotFound,
    lineSpacingUnavailable,
    insertionPositionChanged,
    documentChanged,
    replacementUnconfirmed,
    operationInProgress,
};

// The Korean message of each case (never empty).
QString localizedDescription(AutomationError error);

inline size_t qHash(AutomationError e, size_t seed = 0) noexcept { return ::qHash(int(e), seed); }

class AutomationFailure : public std::exception {
public:
    explicit AutomationFailure(AutomationError error)
        : m_error(error), m_what(localizedDescription(error).toUtf8()) {}
    AutomationError error() const { return m_error; }
    QString message() const { return localizedDescription(m_error); }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    AutomationError m_error;
    QByteArray m_what;
};

// A host operation stopped by the status bar's cancel or by its caller's token. Callers
// turn it into their own status text; it is never logged.
class OperationCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "host operation cancelled"; }
    // The user's text for a stopped operation.
    static QString message() { return QStringLiteral("작업을 취소했습니다."); }
};

}  // namespace qm
