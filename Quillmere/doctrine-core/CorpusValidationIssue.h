#pragma once
// One integrity finding of the corpus validator: a code, the ID of the record at fault
// and a fixed English sentence. Also thrown as an error value.
#include "doctrine-core/DoctrineValueSupport.h"

#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace doctrine {

class CorpusValidationIssue : public std::exception {
public:
    enum class Code {
        duplicateEditionID,
        duplicateRegulationID,
        duplicateUnitID,
        duplicateBlockID,
        duplicateTOCID,
        duplicateCrosswalkID,
        missingEdition,
        missingRegulation,
        invalidBlockPayload,
        missingTOCUnit,
        invalidCrosswalkReference,
        unresolvedCrosswalkClassifiedAsAddedOrDeleted,
        reviewedCrosswalkWithoutEvidence,
    };

    CorpusValidationIssue(Code code, QString path, QString message);

    Code code;
    QString path;
    QString message;

    bool operator==(const CorpusValidationIssue& o) const;
    const char* what() const noexcept override;

    static QString rawValue(Code c);
    static std::optional<Code> codeFromRaw(const QString& raw);
    static CorpusValidationIssue fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;

private:
    std::string m_what;
};
size_t qHash(const CorpusValidationIssue& v, size_t seed = 0);

}  // namespace doctrine
