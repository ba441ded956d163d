#pragma once
// The settings backup's own failures, each with the one sentence the user reads.
#include <QString>
#include <exception>
#include <stdexcept>

namespace qm {

class SettingsBackupFailure : public std::runtime_error {
public:
    enum class Code { invalidArchive,
                      tooLarge,
                      writeFailed };
    explicit SettingsBackupFailure(Code code);
    Code code() const { return m_code; }
    QString localizedDescription() const;
    static QString description(Code code);

private:
    Code m_code;
};

// The Korean description of any error the backup store or its callers throw: the store's
// own failures, file, property-list and model-decoding errors.
QString settingsBackupErrorDescription(const std::exception_ptr& error);

}  // namespace qm
