#pragma once
// The failures of the ChatGPT connection, the Codex path and an isolated run, each with
// the Korean text callers show.
#include <QByteArray>
#include <QString>
#include <exception>

namespace qm {

class AIConnectionFailure : public std::exception {
public:
    enum Case {
        requestFailed,  // carries the program's error code
        runtimeMissing,
        unsafeRuntimeDirectory,
        startupFailed,
        disconnected,
        malformedResponse,
        signedOut,
        modelUnavailable,
        effortUnavailable,
        busy,
        loginFailed,
        loginTimedOut,
        unsafeLoginURL,
        timeout,
        generationFailed,
        empty,
        toolsNotAllowed,
        isolated,
    };

    AIConnectionFailure(Case c, int code = 0);  // NOLINT: a case reads as its failure
    static AIConnectionFailure requestFailedWith(int code) { return {requestFailed, code}; }

    Case kind() const { return m_case; }
    int code() const { return m_code; }  // meaningful for requestFailed only
    // Never empty; what a caller shows.
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

    // Same case and, for requestFailed, the same code.
    bool operator==(const AIConnectionFailure& o) const {
        return m_case == o.m_case && (m_case != requestFailed || m_code == o.m_code);
    }

private:
    Case m_case;
    int m_code;
    QByteArray m_what;
};

}  // namespace qm
