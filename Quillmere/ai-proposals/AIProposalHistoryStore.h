#pragma once
// The last AI proposal, kept in "LastAIProposal.json" in the support folder. The file holds
// document text: it is written 0600 in folders created 0700, and only a regular file at the
// path is ever read, replaced or removed (a link or folder there is left alone).
#include "ai-proposals/AIHistoryError.h"
#include "ai-proposals/AIProposalRecord.h"
#include <QString>
#include <functional>
#include <optional>

namespace qm {

class AIProposalHistoryStore {
public:
    static constexpr const char* fileName = "LastAIProposal.json";
    // Our own file, but bounded so a stray huge file cannot exhaust memory, and so that
    // nothing saved is refused at the next start.
    static constexpr qint64 defaultMaxRecordBytes = 512LL * 1024 * 1024;

    // The steps of a save, in order; a test hook may fail any of them.
    enum class SaveStep { createFolder,
                          createTemporary,
                          writeBytes,
                          syncFile,
                          replace,
                          syncFolder };
    using StepHook = std::function<void(SaveStep)>;
    // Removes the file at the path; throws files::FileError carrying the errno.
    using Remover = std::function<void(const QString&)>;

    explicit AIProposalHistoryStore(QString supportDirectory);

    // The saved record with its document token cleared, or none when there is no file.
    // Never fails: a failure yields none and sets lastLoadErrorMessage; success clears it.
    std::optional<AIProposalRecord> load();
    // None when there is no file at the location (the default file when none is given).
    std::optional<AIProposalRecord> loadChecked(const std::optional<QString>& location = std::nullopt);
    // Replaces the file atomically with the record, without its document token.
    void save(const AIProposalRecord& record, const std::optional<QString>& location = std::nullopt);
    // Removes the file; nothing there (or gone meanwhile) is success.
    void remove(const std::optional<QString>& location = std::nullopt, const Remover& remover = {});

    const std::optional<QString>& lastLoadErrorMessage() const { return m_lastLoadErrorMessage; }
    const QString& path() const { return m_path; }

    // The encoded form of a record as save writes it.
    static QByteArray encode(const AIProposalRecord& record);
    // The file's bytes as load reads them; throws AIHistoryError(invalidRecord).
    static AIProposalRecord decode(const QByteArray& bytes);

    void setMaxRecordBytesForTesting(qint64 bytes) { m_maxRecordBytes = bytes; }
    void setSaveStepHookForTesting(StepHook hook) { m_stepHook = std::move(hook); }

    static QString readFailedMessage();
    static QString invalidRecordMessage();
    static QString unexpectedItemMessage();

private:
    QString resolved(const std::optional<QString>& location) const;
    bool isRegularFileIfPresent(const QString& path) const;
    void writeFile(const QString& path, const QByteArray& bytes) const;
    void step(SaveStep s) const;

    QString m_path;
    qint64 m_maxRecordBytes = defaultMaxRecordBytes;
    StepHook m_stepHook;
    std::optional<QString> m_lastLoadErrorMessage;
};

}  // namespace qm
