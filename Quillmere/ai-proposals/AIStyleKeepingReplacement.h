#pragma once
// The replacement of one range of rich text by new words that look like the words around them:
// characters the edit leaves as they were keep their exact attributes, new characters borrow
// those of the old character at the corresponding place. Used by the proposal formatter; kept
// apart so that it can be tested and measured on its own.
#include "host-automation/richtext/AttributedText.h"
#include <QString>
#include <utility>
#include <vector>

namespace qm::AIProposalFormatter {

// One user-perceived character (grapheme cluster) of a string and its UTF-16 place there.
struct CharacterRange {
    QString text;
    TextRange range;
    bool operator==(const CharacterRange&) const = default;
};

std::vector<CharacterRange> characterRanges(const QString& s);

// The comparison key of one character: its NFC form, with CR and CR LF read as LF.
QString characterComparisonKey(const QString& character);

// A shortest edit script between two key sequences, in memory linear in their lengths.
// Of the shortest scripts, the one kept is fixed: characters whose key occurs on one side
// only are edits from the start; over the rest, the common head and tail stay paired, and
// where the search could take a deletion or an insertion equally far, it takes the deletion
// (so an old character is removed before a new one is inserted at the same place).
struct SequenceDifference {
    std::vector<bool> removedOld;   // one flag per old position
    std::vector<bool> insertedNew;  // one flag per new position
};
SequenceDifference shortestEditScript(const std::vector<int>& oldKeys, const std::vector<int>& newKeys);

// (new position, old position) of every kept character, ascending by new position.
std::vector<std::pair<int, int>> alignedPairs(const SequenceDifference& difference);

// The new text for range of rich, with attributes as described above. Never fails; its plain
// text is exactly newText.
AttributedText styledReplacement(const QString& newText, TextRange range, const AttributedText& rich);

}  // namespace qm::AIProposalFormatter
