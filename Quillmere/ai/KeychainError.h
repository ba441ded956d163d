#pragma once
// The failures of the API key's store, each with its Korean text: what happened in the
// desktop's keyring and what to do next. The status numbers (see KeychainClient) choose the
// words and never appear in them.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

namespace qm {

class KeychainError : public std::exception {
public:
    enum Case { readFailed,
                saveFailed,
                deleteFailed,
                previewDisabled,
                invalidData };

    KeychainError(Case c, int32_t status = 0);  // NOLINT: a case reads as its error
    Case kind() const { return m_case; }
    int32_t status() const { return m_status; }  // for the three failures that carry one
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }
    bool operator==(const KeychainError& o) const { return m_case == o.m_case && m_status == o.m_status; }

private:
    Case m_case;
    int32_t m_status;
    QByteArray m_what;
};

// The text shown for a failure of a key-store call: a KeychainError's own Korean text, another
// exception's message, or a general text.
QString keychainErrorDescription(const std::exception_ptr& error);

}  // namespace qm
