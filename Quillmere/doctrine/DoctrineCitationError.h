#pragma once
// Failures of the doctrine citation bridge, each with the sentence the user sees.
#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <exception>

namespace qm {

enum class DoctrineCitationError { invalidPayload,
                                   unavailableContext,
                                   operationInProgress,
                                   stalePreview };

QString localizedDescription(DoctrineCitationError error);
// The user's text for any failure the bridge meets: its own, a host's, the host automation's.
QString doctrineCitationErrorMessage(std::exception_ptr error);

inline size_t qHash(DoctrineCitationError e, size_t seed = 0) noexcept { return ::qHash(int(e), seed); }

class DoctrineCitationFailure : public std::exception {
public:
    explicit DoctrineCitationFailure(DoctrineCitationError error)
        : m_error(error), m_what(localizedDescription(error).toUtf8()) {}
    DoctrineCitationError error() const { return m_error; }
    QString message() const { return localizedDescription(m_error); }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    DoctrineCitationError m_error;
    QByteArray m_what;
};

}  // namespace qm
