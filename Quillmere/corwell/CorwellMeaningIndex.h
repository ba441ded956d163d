#pragma once
// The meaning search's sentence index and its candidate passages.
#include "corwell/CorwellSentenceContext.h"
#include "corwell/CorwellSermon.h"
#include <QStringView>
#include <vector>

namespace qm {

// One sermon's full text split into sentences, each also in folded form.
struct CorwellMeaningIndexedSermon {
    CorwellSermon sermon;
    QString text;  // the sermon's fullText
    std::vector<CorwellSentenceContext::Sentence> sentences;
    // The folded sentences, kept joined by line feeds (a folded text holds none) so that a
    // term is looked for in one pass per sermon; sentence i starts at foldedStarts[i].
    QString foldedText;
    std::vector<qsizetype> foldedStarts;

    size_t sentenceCount() const { return sentences.size(); }
    QStringView normalizedSentence(size_t i) const {
        const qsizetype end = i + 1 < foldedStarts.size() ? foldedStarts[i + 1] - 1 : foldedText.size();
        return QStringView(foldedText).mid(foldedStarts[i], end - foldedStarts[i]);
    }
};

// A sentence worth showing the model, with the sentences around it.
struct CorwellMeaningCandidate {
    CorwellSermon sermon;
    QString text;                                             // the sermon's fullText
    std::vector<CorwellSentenceContext::Sentence> sentences;  // all of the sermon's sentences
    int64_t center = 0;                                       // index of the candidate sentence
    int64_t score = 0;
};

}  // namespace qm
