#pragma once
// Styled text of our own: a string plus runs of attributes, indexed in UTF-16 code units.
// Runs are kept coalesced, so two adjacent runs never carry equal attributes.
#include "host-automation/richtext/TextAttributes.h"

#include <foundation/Text.h>

#include <QString>
#include <functional>
#include <vector>

namespace qm {

using TextRange = text::Utf16Range;

class AttributedText {
public:
    struct Run {
        TextRange range;
        const TextAttributes* attributes = nullptr;
    };

    AttributedText() = default;
    explicit AttributedText(const QString& text, const TextAttributes& attributes = {});

    const QString& string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // Attributes of the character at index (0 <= index < length). The effective range is the
    // whole run holding it.
    const TextAttributes& attributesAt(qsizetype index, TextRange* effective = nullptr) const;

    // Runs intersecting range, cut to it, in order.
    std::vector<Run> runs(TextRange range) const;
    std::vector<Run> runs() const { return runs({0, length()}); }
    // Maximal stretches of range over which equal(a, b) holds between neighbouring runs.
    std::vector<TextRange> stretches(TextRange range,
                                     const std::function<bool(const TextAttributes&, const TextAttributes&)>& equal) const;

    void setAttributes(TextRange range, const TextAttributes& attributes);
    // Calls change on a copy of every run's attributes inside range and stores the result.
    void modifyAttributes(TextRange range, const std::function<void(TextAttributes&)>& change);

    void replace(TextRange range, const AttributedText& with);
    void replace(TextRange range, const QString& with);  // takes the attributes of range's first character
    void insert(qsizetype index, const AttributedText& text) { replace({index, 0}, text); }
    // Appends text with attributes in amortised constant time (readers build texts this way).
    void appendText(const QString& text, const TextAttributes& attributes);
    void append(const AttributedText& text) { replace({length(), 0}, text); }
    AttributedText substring(TextRange range) const;

    bool operator==(const AttributedText& other) const;

private:
    struct Entry {
        qsizetype length = 0;
        TextAttributes attributes;
    };
    // Splits so that a run boundary falls at index; returns the entry index starting there.
    size_t splitAt(qsizetype index);
    void coalesce();
    TextRange clamp(TextRange r) const;

    QString m_text;
    std::vector<Entry> m_runs;
};

// Paragraph ranges the way the macOS text system reports them: a paragraph ends after LF, CR,
// CR LF or U+2029 (the terminator is part of it). U+2028 and U+0085 only break lines.
bool isParagraphSeparator(QChar c);
TextRange paragraphRange(const QString& s, TextRange range);
// Every paragraph in order; none for an empty string, no empty paragraph after a final break.
std::vector<TextRange> paragraphRanges(const QString& s);

}  // namespace qm
