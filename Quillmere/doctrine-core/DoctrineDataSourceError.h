/*
 * An exception that is also a comparable value. The private constructor sets the kind and its
 * name, and the static factories add the details that belong to that kind, so callers cannot pair
 * a kind with the wrong payload.
 */
#pragma once
// Why a data source cannot serve. Carries no texts of its own; screens word it.
#include "doctrine-core/CorpusValidationIssue.h"
#include "doctrine-core/DataPackError.h"

#include <optional>
#include <string>
#include <vector>

namespace doctrine {

class DoctrineDataSourceError : public std::exception {
public:
    // The order matters: the constructor uses the enumerator's number as an index into its table
    // of names.
    enum class Kind { invalidCorpus,
                      dataPack,
                      malformedCorpus,
                      notLoaded,
                      missingCorpusFile };

    static DoctrineDataSourceError invalidCorpus(std::vector<CorpusValidationIssue> issues);
    static DoctrineDataSourceError dataPack(DataPackError error);
    static DoctrineDataSourceError malformedCorpus(QString description);
    static DoctrineDataSourceError notLoaded();
    static DoctrineDataSourceError missingCorpusFile();

    Kind kind() const { return m_kind; }
    const std::vector<CorpusValidationIssue>& issues() const { return m_issues; }
    const std::optional<DataPackError>& dataPackError() const { return m_dataPack; }
    const QString& description() const { return m_description; }

    bool operator==(const DoctrineDataSourceError& o) const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    explicit DoctrineDataSourceError(Kind kind);
    Kind m_kind;
    std::vector<CorpusValidationIssue> m_issues;
    std::optional<DataPackError> m_dataPack;
    QString m_description;
    // Owned by the error, so the pointer from what() lasts while the error lives unchanged.
    std::string m_what;
};

}  // namespace doctrine
