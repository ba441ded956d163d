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
// rangeUnavailable when the document shows a selection but cannot be written to.
QString readOnlyDocumentMessage();
// lineSpacingUnavailable for a host whose line spacing is read from the text at the cursor
// rather than from a toolbar field.
QString lineSpacingUnavailableInTextMessage();

inline size_t qHash(AutomationError e, size_t seed = 0) noexcept { return ::qHash(int(e), seed); }

class AutomationFailure : public std::exception {
public:
    explicit AutomationFailure(AutomationError error) : AutomationFailure(error, localizedDescription(error)) {}
    // With the host's own wording of the same failure (where the standard text names a
    // control this host does not have).
    AutomationFailure(AutomationError error, const QString& message)
        : m_error(error), m_message(message), m_what(message.toUtf8()) {}
    AutomationError error() const { return m_error; }
    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    AutomationError m_error;
    QString m_message;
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
