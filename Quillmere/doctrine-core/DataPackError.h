#pragma once
// Why a data pack was refused. The payloads are the whole report; screens word them.
// Failures of the platform to read a file are not DataPackErrors (they arrive as
// qm::files::FileError).
#include "doctrine-core/CorpusValidationIssue.h"

#include <QString>
#include <exception>
#include <string>
#include <vector>

namespace doctrine {

class DataPackError : public std::exception {
public:
    enum class Kind {
        malformedManifest,
        incompatibleSchema,
        incompatibleCoreVersion,
        duplicatePath,
        unsafePath,
        missingFile,
        byteCountMismatch,
        checksumMismatch,
        duplicateEditionID,
        malformedCorpus,
        invalidCorpus,
        manifestCorpusMismatch,
        undeclaredFile,
        packAlreadyInstalled,
        fileSystem,
        missingManifest,
        notValidated,
        distributionRightsNotApproved,
        invalidPackVersion,
        missingCorpusFile,
        multipleCorpusFiles,
        noActivePack,
        noValidActiveOrPreviousPack,
    };

    // The cases with one text payload (a path, an ID, a version, a description or a message).
    static DataPackError withText(Kind kind, QString text);
    static DataPackError incompatibleSchema(int64_t found, int64_t supported);
    static DataPackError incompatibleCoreVersion(QString current);
    static DataPackError invalidCorpus(std::vector<CorpusValidationIssue> issues);
    // The cases without payload.
    static DataPackError plain(Kind kind);

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }  // current for incompatibleCoreVersion
    int64_t found() const { return m_found; }
    int64_t supported() const { return m_supported; }
    const std::vector<CorpusValidationIssue>& issues() const { return m_issues; }

    static QString name(Kind kind);
    bool operator==(const DataPackError& o) const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    DataPackError(Kind kind, QString text, int64_t found, int64_t supported, std::vector<CorpusValidationIssue> issues);
    Kind m_kind;
    QString m_text;
    int64_t m_found = 0;
    int64_t m_supported = 0;
    std::vector<CorpusValidationIssue> m_issues;
    std::string m_what;
};

}  // namespace doctrine
