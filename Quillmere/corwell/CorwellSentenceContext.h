#pragma once
// Sermon text as quotable sentences with their exact UTF-16 positions. A parenthesised
// Bible reference that follows a sentence's full stop stays with that sentence.
#include "corwell/CorwellSearchContext.h"
#include "foundation/Text.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm {

struct CorwellSentenceContext {
    CorwellSentenceContext() = delete;

    struct Sentence {
        QString text;            // no white space at either end
        text::Utf16Range range;  // where text stands in the text that was split
        bool operator==(const Sentence&) const = default;
    };

    static std::vector<Sentence> sentences(const QString& text);
    // The context of sentences[index]; the sentences must be those of text and the index valid.
    static CorwellSearchContext context(const QString& text, const std::vector<Sentence>& sentences, size_t index);
    // The context of the sentence holding the most tokens (lower-case, counted with
    // repeats); the earliest among equals. None when the text has no sentence.
    static std::optional<CorwellSearchContext> best(const QString& text, const QStringList& tokens);
};

}  // namespace qm
