/*
 * Decides whether the text a host reports after a write is the text the write should have left.
 * The comparison itself does not touch the host: it brings line breaks to one spelling, tries the
 * whole text, then the text cut into paragraphs at the caret. The coroutine runs it on the focused
 * element alone and, if that fails with breaks before the caret, once more with the texts of the
 * siblings before it. A match counts only if the contexts from before and after the write then
 * prove to belong to one document.
 */
#include "host-automation/ScrivelWriteReadBack.h"

namespace qm {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

bool isBreak(QChar c) { return c == u'\n' || c == u'\r' || c == kParagraphSeparator; }

// Line breaks in one spelling: CR LF, CR, the paragraph and the line separator become LF.
QString normalized(const QString& text) {
    // In "a\r\nb" the CR is skipped and the LF kept, so four characters become three. Offsets into
    // the original no longer fit such a result, which is why writeShownInReadBack compares the
    // sizes.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        out += (isBreak(c) || c == kLineSeparator) ? QChar(u'\n') : c;
    }
    return out;
}

// The last test subtracts rather than adds, so a huge length cannot overflow: in a text of 10,
// location 8 allows a length of at most 2. A caret at the very end passes.
bool usableCaret(const std::optional<DocumentTextRange>& r, qsizetype length) {
    return r && r->location >= 0 && r->length >= 0 && r->location <= length && r->length <= length - r->location;
}

// The paragraphs before the caret's and the caret's own, as the host would publish them.
struct Split {
    QStringList before;
    QString current;
};

// Needs text with LF breaks only and a caret from 0 to its size. For "a\nb\nc", caret 3 gives
// before {"a"} and current "b"; caret 4, just past the second break, gives before {"a", "b"} and
// current "c".
Split splitAtCaret(const QString& text, qsizetype caret) {
    Split s;
    qsizetype start = 0;
    for (qsizetype i = 0; i < caret; ++i) {
        if (text[i] != u'\n') continue;
        s.before << text.mid(start, i - start);
        start = i + 1;
    }
    qsizetype end = text.indexOf(u'\n', caret);
    if (end < 0) end = text.size();
    s.current = text.mid(start, end - start);
    return s;
}

// Both lists end with the nearest paragraph, so they are aligned at their ends: with two expected
// and five reported, the reported entries 3 and 4 are compared and the earlier ones ignored.
bool precedingMatch(const QStringList& expected, const QStringList& reported) {
    if (reported.size() < expected.size()) return false;
    const qsizetype offset = reported.size() - expected.size();
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (normalized(reported[offset + i]) != expected[i]) return false;
    return true;
}

}  // namespace

std::vector<AxElement> precedingElements(Accessibility& accessibility, const AxElement& element, qsizetype count) {
    const auto parent = accessibility.elementAttribute(element, ax::attr::Parent).optional();
    if (!parent) return {};
    const auto siblings = accessibility.elementListAttribute(*parent, ax::attr::Children).optional();
    if (!siblings) return {};
    // Stays -1 when the element is not among its parent's children, and the loop below then yields
    // nothing. Found at 5 with a count of 2, it yields the siblings 3 and 4.
    qsizetype at = -1;
    for (qsizetype i = 0; i < qsizetype(siblings->size()); ++i)
        if (accessibility.isSameElement((*siblings)[size_t(i)], element)) at = i;
    std::vector<AxElement> out;
    for (qsizetype i = std::max<qsizetype>(0, at - count); i >= 0 && i < at; ++i) out.push_back((*siblings)[size_t(i)]);
    return out;
}

QStringList elementTexts(Accessibility& accessibility, const std::vector<AxElement>& elements) {
    QStringList out;
    for (const AxElement& e : elements)
        out << accessibility.stringAttribute(e, ax::attr::Value).optional().value_or(QString());
    return out;
}

WriteReadBack writeShownInReadBack(const QString& expected, int64_t caret, const HostTextReadBack& readBack) {
    if (caret < 0 || caret > expected.size()) return WriteReadBack::notShown;
    // The selection need only lie within the reported text; its position is not compared with the
    // expected caret.
    if (!usableCaret(readBack.selection, readBack.text.size())) return WriteReadBack::notShown;
    const QString want = normalized(expected);
    const QString got = normalized(readBack.text);
    if (got == want) return WriteReadBack::wholeText;
    // One paragraph per element: only where the written text itself broke the paragraph.
    if (want.size() != expected.size() || !want.contains(u'\n') || got.contains(u'\n')) return WriteReadBack::notShown;

    // The caret was counted in expected but cuts want. That holds because the sizes were found
    // equal above, so no CR LF pair was folded.
    const Split split = splitAtCaret(want, qsizetype(caret));
    if (split.before.isEmpty()) return WriteReadBack::notShown;
    if (got == split.current && precedingMatch(split.before, readBack.preceding)) return WriteReadBack::byParagraph;
    // The written text ended in a paragraph mark the host dropped: the caret's paragraph is
    // the one before, at its end, and what followed the caret joined it.
    if (want[caret - 1] == u'\n') {
        // For "a\nb\nrest" with the caret at 4, before is {"a", "b"} and current "rest". With the
        // last mark dropped, the element reads "brest" and only "a" must still match before it. If
        // nothing is kept, no siblings are needed for a match.
        const QStringList kept = split.before.mid(0, split.before.size() - 1);
        const QString joined = split.before.back() + split.current;
        if (got == joined && (kept.isEmpty() || precedingMatch(kept, readBack.preceding)))
            return WriteReadBack::byParagraph;
    }
    return WriteReadBack::notShown;
}

Task<WriteShown> writeShownInHost(ScrivelAutomation& automation, ScrivelAutomation::InsertionContext before,
                                  ScrivelAutomation::InsertionContext after, QString expected, int64_t caret,
                                  bool spannedParagraphs) {
    if (!after.document) co_return WriteShown{};
    HostTextReadBack readBack{*after.document, after.selectionRange, {}};
    WriteReadBack shown = writeShownInReadBack(expected, caret, readBack);
    const qsizetype breaks = caret >= 0 && caret <= expected.size() ? expected.left(qsizetype(caret)).count(u'\n') : 0;
    // No reference locals across a suspension: g++ 12 loses them in the coroutine frame.
    if (shown == WriteReadBack::notShown && breaks > 0) {
        auto read = [&automation, element = after.focusedElement, breaks] {
            auto& accessibility = automation.accessibility();
            return elementTexts(accessibility, precedingElements(accessibility, element, breaks));
        };
        readBack.preceding = co_await automation.offRead(std::move(read));
        shown = writeShownInReadBack(expected, caret, readBack);
    }
    if (shown == WriteReadBack::notShown) co_return WriteShown{};
    auto same = [&automation, before, after, shown, spannedParagraphs] {
        if (shown == WriteReadBack::wholeText && !spannedParagraphs) return automation.sameDocument(before, after);
        return automation.accessibility().isSameElement(before.window, after.window) &&
               before.windowTitle == after.windowTitle && before.documentURL == after.documentURL;
    };
    const bool sameDocument = co_await automation.offRead(std::move(same));
    if (!sameDocument) co_return WriteShown{};
    WriteShown out{shown, {}};
    // Preceding texts are handed on only if, joined with the focused text, they rebuild all of
    // expected at the same length, so offsets into expected fit the joined text too. A dropped
    // mark, or further paragraphs after the caret's, leaves them empty.
    if (shown == WriteReadBack::byParagraph && readBack.preceding.size() == breaks) {
        const QString joined = readBack.preceding.join(QChar(u'\n')) + QChar(u'\n') + *after.document;
        if (joined.size() == expected.size() && normalized(joined) == normalized(expected)) out.preceding = readBack.preceding;
    }
    co_return out;
}

}  // namespace qm
