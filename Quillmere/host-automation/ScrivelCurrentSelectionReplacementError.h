#pragma once
// Refusals of a write over a selection on the document canvas that only a copy can read.
#include <QByteArray>
#include <QString>
#include <exception>

namespace qm {

enum class ScrivelCurrentSelectionReplacementError {
    emptyOriginal,           // the reviewed text is empty
    emptyReplacement,        // an AI result is empty
    selectedTextChanged,     // the copy is not the reviewed text
    clipboardOwnershipLost,  // someone else wrote to the pasteboard meanwhile
};

class ScrivelCurrentSelectionReplacementFailure : public std::exception {
public:
    explicit ScrivelCurrentSelectionReplacementFailure(ScrivelCurrentSelectionReplacementError error) : m_error(error) {}
    ScrivelCurrentSelectionReplacementError error() const { return m_error; }
    const char* what() const noexcept override { return "current selection replacement refused"; }

private:
    ScrivelCurrentSelectionReplacementError m_error;
};

}  // namespace qm
