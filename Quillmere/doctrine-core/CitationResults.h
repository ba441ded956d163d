/*
 * Wraps the outcome of preparing, committing and copying a citation in three small value types.
 * Named factories build a result in a consistent state, and callers inspect it through the variant
 * accessors, the kind or isConfirmed. A default-constructed commit or copy result reads as
 * confirmed, so failures have to be set explicitly.
 */
#pragma once
// What the four host operations answer; a failure is a value, never an exception.
#include "doctrine-core/CitationHostFailure.h"
#include "doctrine-core/PreparedCitation.h"

#include <variant>

namespace doctrine {

struct CitationPreparationResult {
    std::variant<PreparedCitation, CitationHostFailure> value;

    static CitationPreparationResult prepared(PreparedCitation p) { return {std::move(p)}; }
    static CitationPreparationResult failed(CitationHostFailure f) { return {std::move(f)}; }
    // Exactly one of this and failure() is non-null for a normally held value. The pointer refers
    // into this result and must not outlive it.
    const PreparedCitation* preparedCitation() const { return std::get_if<PreparedCitation>(&value); }
    const CitationHostFailure* failure() const { return std::get_if<CitationHostFailure>(&value); }
    bool operator==(const CitationPreparationResult& o) const { return value == o.value; }
};

// The kind tells which of the other fields has meaning; the factories leave the unused ones at
// their defaults.
struct CitationCommitResult {
    enum class Kind { sentUnconfirmed,
                      failed,
                      confirmed };
    Kind kind = Kind::confirmed;
    QString message;              // sentUnconfirmed: why arrival is unconfirmed
    CitationHostFailure failure;  // failed

    static CitationCommitResult sentUnconfirmed(QString message) { return {Kind::sentUnconfirmed, std::move(message), {}}; }
    static CitationCommitResult failedWith(CitationHostFailure f) { return {Kind::failed, {}, std::move(f)}; }
    static CitationCommitResult confirmed() { return {Kind::confirmed, {}, {}}; }
    bool operator==(const CitationCommitResult& o) const {
        if (kind != o.kind) return false;
        // Only the field that belongs to the kind is compared, so leftover data in the other one
        // does not make two results differ.
        if (kind == Kind::sentUnconfirmed) return message == o.message;
        if (kind == Kind::failed) return failure == o.failure;
        return true;
    }
};

struct CitationCopyResult {
    std::optional<CitationHostFailure> failure;  // absent: confirmed

    static CitationCopyResult failedWith(CitationHostFailure f) { return {std::move(f)}; }
    static CitationCopyResult confirmed() { return {}; }
    bool isConfirmed() const { return !failure; }
    bool operator==(const CitationCopyResult& o) const { return failure == o.failure; }
};

}  // namespace doctrine
