#pragma once
// Failures of preparing pasteboard content and of the insertion transaction.
#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <exception>

namespace qm {

enum class ScrivelInsertionError { unavailableContext,
                                   expiredToken,
                                   clipboardFailed,
                                   unresolvedFormatting };

// The Korean text each failure reports to the user.
QString localizedDescription(ScrivelInsertionError error);

inline size_t qHash(ScrivelInsertionError e, size_t seed = 0) noexcept { return ::qHash(int(e), seed); }

class ScrivelInsertionFailure : public std::exception {
public:
    explicit ScrivelInsertionFailure(ScrivelInsertionError error)
        : m_error(error), m_what(localizedDescription(error).toUtf8()) {}
    ScrivelInsertionError error() const { return m_error; }
    QString message() const { return localizedDescription(m_error); }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    ScrivelInsertionError m_error;
    QByteArray m_what;
};

}  // namespace qm
