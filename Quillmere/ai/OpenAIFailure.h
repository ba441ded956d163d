#pragma once
// The failures of requests made with the user's OpenAI API key, each with its Korean text.
// Every HTTP status and transport failure of the OpenAI service ends in exactly one case.
#include <QByteArray>
#include <QString>
#include <exception>

namespace qm {

class OpenAIFailure : public std::exception {
public:
    enum Case {
        invalidRequest,  // carries the HTTP status
        previewDisabled,
        missingKey,
        invalidModel,
        authentication,
        permission,
        rateLimited,
        quotaExceeded,
        server,
        timeout,
        offline,
        network,
        invalidHTTP,
        malformed,
        empty,
        incomplete,
        refusal,
        generationFailed,
    };

    OpenAIFailure(Case c, int status = 0);  // NOLINT: a case reads as its failure
    static OpenAIFailure invalidRequestWith(int status) { return {invalidRequest, status}; }

    Case kind() const { return m_case; }
    int status() const { return m_status; }  // meaningful for invalidRequest only
    QString errorDescription() const;        // never empty
    const char* what() const noexcept override { return m_what.constData(); }

    // Same case and, for invalidRequest, the same status.
    bool operator==(const OpenAIFailure& o) const {
        return m_case == o.m_case && (m_case != invalidRequest || m_status == o.m_status);
    }

private:
    Case m_case;
    int m_status;
    QByteArray m_what;
};

}  // namespace qm
