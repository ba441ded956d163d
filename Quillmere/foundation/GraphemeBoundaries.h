#pragma once
// Grapheme boundaries found as they are asked for, for the tools that must stay linear in a
// long text. Kept apart from Text.h so that what includes that header is not rebuilt for it.
#include <QString>
#include <memory>

namespace qm {

// Grapheme cluster boundaries of a text, asked for one at a time: in order with next(), or
// around any place, without listing every cluster of a long text. Uses the thread's one
// iterator: one object at a time per thread; the text must outlive it unchanged.
class GraphemeBoundaries {
public:
    explicit GraphemeBoundaries(const QString& text);
    ~GraphemeBoundaries();
    GraphemeBoundaries(const GraphemeBoundaries&) = delete;
    GraphemeBoundaries& operator=(const GraphemeBoundaries&) = delete;
    // The boundary after the iterator's place (0 at first, then the last boundary any call
    // found); -1 past the end.
    qsizetype next();
    bool isBoundary(qsizetype offset);
    // The boundary before / after offset (0 and the text's size are boundaries).
    qsizetype preceding(qsizetype offset);
    qsizetype following(qsizetype offset);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace qm
