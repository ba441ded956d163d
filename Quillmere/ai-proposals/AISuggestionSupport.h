#pragma once
// Pins each inline edit of the model's answer to exactly one place in the selected original,
// on whole characters and without clashing with another edit. Positions are UTF-16 units.
#include "ai-proposals/AIEditSuggestion.h"
#include <QString>
#include <exception>
#include <vector>

namespace qm::AISuggestionSupport {

enum class ValidationErrorKind {
    malformedJSON,
    emptyOriginal,
    invalidReplacement,
    missingOriginal,
    ambiguousOriginal,
    overlappingRanges,
    partialCharacter,
};

QString description(ValidationErrorKind kind);

class ValidationError : public std::exception {
public:
    explicit ValidationError(ValidationErrorKind kind) : m_kind(kind) {}
    ValidationErrorKind kind() const { return m_kind; }
    QString description() const { return AISuggestionSupport::description(m_kind); }
    const char* what() const noexcept override { return "AISuggestionSupport::ValidationError"; }
private:
    ValidationErrorKind m_kind;
};

struct ValidatedRange {
    qsizetype location = 0;
    qsizetype length = 0;
    AIEditSuggestion suggestion;
    bool operator==(const ValidatedRange&) const = default;
};

// The answer's {"suggestions":[…]} as edits in the order of their place in the original;
// a later edit overlapping an earlier one is dropped. Throws ValidationError.
std::vector<AIEditSuggestion> decode(const QString& answer, const QString& original);
// Every suggestion's range, ordered by location; nothing is dropped and overlapping ranges
// are refused (ranges that only touch pass). Throws ValidationError.
std::vector<ValidatedRange> validatedRanges(const QString& original, const std::vector<AIEditSuggestion>& suggestions);

}  // namespace qm::AISuggestionSupport
