/*
 * Turns a model's answer into the text shown in the document, the final text it stands for, and
 * the pasteboard items that carry them. The original's items are decoded to attributed text, the
 * base; inline suggestions are validated against the plain original and then mapped into the base.
 * One walk over the mapped ranges builds the marked-up form, another the resolved form, and the
 * output is encoded with the original's items as hints. A prepared original keeps the decoding and
 * the map, so that a changed choice of suggestions repeats only the later steps.
 */
#include "ai-proposals/AIProposalFormatter.h"

#include "ai-proposals/AIProposalPalette.h"
#include "ai-proposals/AISuggestionSupport.h"
#include "ai-proposals/AIStyleKeepingReplacement.h"
#include "host-automation/richtext/AttributedTextRunIndex.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include "host-automation/richtext/RichTextCoordinateMap.h"

#include <algorithm>

namespace qm::AIProposalFormatter {

namespace {

using Decoded = RichPasteboardPayload::DecodedSelection;

// An edit already moved out of the original string's coordinates. Its range may index only the
// base that the map was built from.
struct FormatterMappedRange {
    TextRange range;  // in the base
    AIEditSuggestion suggestion;
};

// The items' decoded selection matched against the original; without items, the plain
// original without attributes, no item boundaries and no item ranges.
Decoded formatterBase(const QString& original, const std::vector<StoredPasteboardItem>& items) {
    if (items.empty()) return Decoded{AttributedText(original), {}, {}};
    return RichPasteboardPayload::of(items).decodedSelection(original);
}

std::vector<FormatterMappedRange> formatterMappedRanges(const QString& original, const RichTextCoordinateMap& map,
                                                        const std::vector<AIEditSuggestion>& suggestions) {
    // Validation works on the plain original, so its positions must pass through the map before
    // they can index the base.
    const auto validated = AISuggestionSupport::validatedRanges(original, suggestions);
    std::vector<FormatterMappedRange> out;
    out.reserve(validated.size());
    for (const auto& v : validated) out.push_back({map.richRange({v.location, v.length}), v.suggestion});
    return out;
}

std::vector<FormatterMappedRange> formatterMappedRanges(const QString& original, const Decoded& base,
                                                        const std::vector<AIEditSuggestion>& suggestions) {
    return formatterMappedRanges(original, RichTextCoordinateMap(original, base), suggestions);
}

TextAttributes formatterColoured(const TextColor& colour) {
    TextAttributes a;
    a.foregroundColor = colour;
    return a;
}

// A block written after the base is drawn in the family and size of the text it follows (the
// base's last character that names one), not in whatever the host's paragraph defaults to.
TextAttributes formatterFollowing(const AttributedText& base, const TextColor& colour) {
    // Walks back from the end past paragraph separators and characters without a font family; the
    // first family found decides. If there is none, the block carries the colour alone.
    TextAttributes a = formatterColoured(colour);
    const QString& s = base.string();
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (isParagraphSeparator(s[i])) continue;
        const auto& font = base.attributesAt(i).font;
        if (font && !font->family.isEmpty()) {
            a.font = TextFont{font->family, font->pointSize};
            break;
        }
    }
    return a;
}

// The replacement "good" gives " (→ good)", 5 fixed units plus 4. formatterInlineItems measures
// this same string to find item lengths, so text added to the mark anywhere else would break its
// sums.
QString formatterReplacementMark(const AIEditSuggestion& s) {
    return QStringLiteral(" (\u2192 ") + s.replacement.value_or(QString()) + QStringLiteral(")");
}

// Both forms are built in one pass from the start, piece by piece; the ranges are in
// location order and never overlap, so this is the same text as applying them from the last
// to the first, without moving every later run once per edit.
void formatterAppendRuns(AttributedText& out, const AttributedText& piece) {
    for (const auto& run : piece.runs())
        out.appendText(piece.string().mid(run.range.location, run.range.length), *run.attributes);
}

// Keeps all of the base's text and only recolours or adds: "a bad c" with "bad" replaced by "good"
// becomes "a bad (→ good) c". The variable `at` is the end of the last range handled, so each turn
// first copies the untouched gap before its edit.
AttributedText formatterInlineMarks(const AttributedText& base, const std::vector<FormatterMappedRange>& ranges) {
    const AttributedTextRunIndex index(base);
    AttributedText out;
    qsizetype at = 0;
    for (const FormatterMappedRange& r : ranges) {
        index.appendSubstring({at, r.range.location - at}, out);
        if (r.suggestion.action == AIEditSuggestion::Action::delete_) {
            AttributedText struck;
            index.appendSubstring(r.range, struck);
            // Goes run by run, so that deleted text with mixed formatting keeps its fonts and
            // changes only in colour and strikethrough.
            for (const auto& run : struck.runs()) {
                TextAttributes a = *run.attributes;
                a.foregroundColor = AIProposalPalette::red();
                a.strikethroughStyle = 1;
                out.appendText(struck.string().mid(run.range.location, run.range.length), a);
            }
        } else {
            index.appendSubstring(r.range, out);
            if (r.suggestion.replacement) {
                // The mark takes the look of the first replaced character. Its link and attachment
                // are dropped, because they belong to the original text and would otherwise cover
                // the added words too.
                TextAttributes a = index.attributesAt(r.range.location);
                a.link.reset();
                a.attachment.reset();
                a.foregroundColor = AIProposalPalette::red();
                out.appendText(formatterReplacementMark(r.suggestion), a);
            }
        }
        at = r.range.end();
    }
    index.appendSubstring({at, base.length() - at}, out);
    return out;
}

// The same walk as for the marks, but a deleted range is left out and a replaced one gives way to
// its styled replacement: "a bad c" becomes "a good c".
AttributedText formatterResolved(const AttributedText& base, const std::vector<FormatterMappedRange>& ranges) {
    const AttributedTextRunIndex index(base);
    AttributedText out;
    qsizetype at = 0;
    for (const FormatterMappedRange& r : ranges) {
        index.appendSubstring({at, r.range.location - at}, out);
        if (r.suggestion.action != AIEditSuggestion::Action::delete_)
            formatterAppendRuns(out, styledReplacement(r.suggestion.replacement.value_or(QString()), r.range, base));
        at = r.range.end();
    }
    index.appendSubstring({at, base.length() - at}, out);
    return out;
}

std::vector<StoredPasteboardItem> formatterEncoded(const AttributedText& text,
                                                   const std::vector<StoredPasteboardItem>& hints) {
    return RichPasteboardPayload::storedItems(RichPasteboardPayload::encodedItems(text, RichPasteboardPayload::of(hints).items));
}

// Declared ahead because make and encodedInlineItems use it before its definition further down.
// The reopened unnamed namespace is the same one, so the two match.
std::vector<StoredPasteboardItem> formatterInlineItems(const AttributedText& output,
                                                       const std::vector<StoredPasteboardItem>& originalItems,
                                                       const Decoded& decoded,
                                                       const std::vector<FormatterMappedRange>& ranges, bool preview);

}  // namespace

RichPasteboardPayload pasteboardPayload(const std::vector<StoredPasteboardItem>& items) {
    return RichPasteboardPayload::of(items);
}

std::vector<StoredPasteboardItem> encodedStoredItems(const AttributedText& text,
                                                     const std::vector<StoredPasteboardItem>& hints) {
    return formatterEncoded(text, hints);
}

QString FormattingError::description() const {
    return QStringLiteral(
        "여러 클립보드 항목이나 표·첨부 개체가 포함된 선택 영역은 구조를 안전하게 유지할 수 없어 이 AI 방식의 "
        "적용을 중단했습니다.");
}

// One sign is enough: the object replacement character U+FFFC, an attachment attribute, or text
// blocks in a paragraph style. The character is looked for in the string itself, so it counts even
// where no attribute goes with it.
bool containsProtectedStructure(const AttributedText& text) {
    if (text.string().contains(QChar(0xFFFC))) return true;
    for (const auto& run : text.runs()) {
        const TextAttributes& a = *run.attributes;
        if (a.attachment) return true;
        if (a.paragraphStyle && !a.paragraphStyle->textBlocks.empty()) return true;
    }
    return false;
}

AttributedText resolvedAttributed(const QString& original, const std::vector<StoredPasteboardItem>& items,
                                  const std::vector<AIEditSuggestion>& suggestions) {
    const Decoded base = formatterBase(original, items);
    return formatterResolved(base.attributedText, formatterMappedRanges(original, base, suggestions));
}

FormattedAIProposal make(AIToolKind tool, AIProposalMode mode, const QString& original,
                         const std::vector<StoredPasteboardItem>& originalItems, const QString& answer,
                         const std::vector<AIEditSuggestion>& suggestions) {
    const Decoded decoded = formatterBase(original, originalItems);
    const AttributedText& base = decoded.attributedText;
    // These forms encode the whole selection as one text, so several items or embedded structure
    // are refused before anything is built. Inline edits by a tool that has a choice of mode pass,
    // since their items can be kept apart.
    if (mode == AIProposalMode::whole || !allowsProposalMode(tool)) {
        if (originalItems.size() > 1) throw FormattingError();
        if (!base.isEmpty() && containsProtectedStructure(base)) throw FormattingError();
    }

    FormattedAIProposal out;
    const auto blue = formatterColoured(AIProposalPalette::blue());
    const QString lf = QStringLiteral("\n");
    // True while the displayed text is also the final one. The whole and inline forms show a
    // proposal still to be confirmed, so they set their own final text and clear this.
    bool finalIsDisplayed = true;
    // The tool is tested before the mode: titles, subtitles, translations and supplements take
    // their own form whatever mode was asked for.
    if (tool == AIToolKind::titles || tool == AIToolKind::subtitles) {
        const QString prefix =
            tool == AIToolKind::titles ? QStringLiteral("(제목 추천: ") : QStringLiteral("(소제목 추천: ");
        // Title suggestions stand in brackets before the original; the other added blocks follow
        // it.
        out.attributedText = AttributedText(prefix + answer + QStringLiteral(")") + lf, blue);
        out.attributedText.append(base);
        out.kind = tool == AIToolKind::titles ? AIProposalKind::title : AIProposalKind::subtitle;
    } else if (tool == AIToolKind::translate) {
        out.attributedText = base;
        out.attributedText.appendText(lf, {});
        out.attributedText.appendText(answer, formatterFollowing(base, AIProposalPalette::blue()));
        out.kind = AIProposalKind::translation;
    } else if (appendsSupplement(tool)) {
        out.attributedText = base;
        out.attributedText.appendText(lf + lf, {});
        out.attributedText.appendText(answer, formatterFollowing(base, AIProposalPalette::purple()));
        out.kind = AIProposalKind::appended;
    } else if (mode == AIProposalMode::whole) {
        // Original and answer are shown one below the other, but the answer alone is final: "A"
        // and "B" display as "A", a line feed and "B", with "B" as the final text.
        out.attributedText = base;
        out.attributedText.appendText(lf, {});
        out.attributedText.appendText(answer, formatterFollowing(base, AIProposalPalette::purple()));
        out.finalText = answer;
        finalIsDisplayed = false;
        out.kind = AIProposalKind::whole;
    } else {
        const auto ranges = formatterMappedRanges(original, decoded, suggestions);
        out.attributedText = formatterInlineMarks(base, ranges);
        out.finalText = formatterResolved(base, ranges).string();
        finalIsDisplayed = false;
        out.kind = AIProposalKind::inline_;
        // The base is decoded and mapped above already; only several items need the per-item form.
        out.pasteboardItems = originalItems.size() < 2
                                  ? formatterEncoded(out.attributedText, originalItems)
                                  : formatterInlineItems(out.attributedText, originalItems, decoded, ranges, true);
    }
    out.displayedText = out.attributedText.string();
    if (finalIsDisplayed) out.finalText = out.displayedText;
    // Inline items were made in their branch; encoding the whole text again here would throw away
    // their per-item form.
    if (out.kind != AIProposalKind::inline_) out.pasteboardItems = formatterEncoded(out.attributedText, originalItems);
    return out;
}

// The output must come from the same original and suggestions, marked up when `preview` is true
// and resolved when it is false. Otherwise the lengths worked out per item do not fit it, and the
// call can throw.
std::vector<StoredPasteboardItem> encodedInlineItems(const AttributedText& output, const QString& original,
                                                     const std::vector<StoredPasteboardItem>& originalItems,
                                                     const std::vector<AIEditSuggestion>& suggestions, bool preview) {
    if (originalItems.size() < 2) return formatterEncoded(output, originalItems);
    const Decoded decoded = formatterBase(original, originalItems);
    const auto ranges = formatterMappedRanges(original, decoded, suggestions);
    return formatterInlineItems(output, originalItems, decoded, ranges, preview);
}

namespace {

// Cuts the output back into the original's items by working out each item's new length. Take items
// of 5 and 4 units, with a 3-unit word in the first replaced by "good". Resolved, the first grows
// by 1 to 6 and the second starts at 6; in the preview the 9-unit mark makes the first 14 long.
std::vector<StoredPasteboardItem> formatterInlineItems(const AttributedText& output,
                                                       const std::vector<StoredPasteboardItem>& originalItems,
                                                       const Decoded& decoded,
                                                       const std::vector<FormatterMappedRange>& ranges, bool preview) {
    if (originalItems.size() < 2) return formatterEncoded(output, originalItems);
    using MappingError = RichTextCoordinateMap::MappingError;

    std::vector<StoredPasteboardItem> out;
    qsizetype offset = 0;
    for (size_t i = 0; i < originalItems.size(); ++i) {
        // The checked access throws if the decoding gave fewer ranges than there are items.
        const TextRange itemRange = decoded.itemRanges.at(i);
        bool edited = false;
        qsizetype change = 0;
        for (const auto& r : ranges) {
            // An edit counts for an item only when it lies wholly inside it.
            if (r.range.location < itemRange.location || r.range.end() > itemRange.end()) continue;
            edited = true;
            const bool deletion = r.suggestion.action == AIEditSuggestion::Action::delete_;
            if (preview) {
                // A deletion only restyles text in the preview and adds no length, yet its item
                // still counts as edited and is encoded anew.
                if (!deletion && r.suggestion.replacement) change += formatterReplacementMark(r.suggestion).size();
            } else if (deletion) {
                change -= r.range.length;
            } else {
                change += r.suggestion.replacement.value_or(QString()).size() - r.range.length;
            }
        }
        const qsizetype newLength = itemRange.length + change;
        // Tested before the slice is taken. The offset never passes the output's end, because each
        // earlier step met this check, so the room left is not negative.
        if (newLength < 0 || newLength > output.length() - offset) throw MappingError(MappingError::Kind::invalidRange);
        if (edited) {
            const auto encoded = formatterEncoded(output.substring({offset, newLength}), {originalItems[i]});
            out.insert(out.end(), encoded.begin(), encoded.end());
        } else {
            // An untouched item goes back as it was stored, without the losses a new encoding
            // could bring.
            out.push_back(originalItems[i]);
        }
        offset += newLength;
    }
    // The slices must use up the output exactly. If 9 of 10 units were counted, this throws
    // instead of silently dropping the last one.
    if (offset != output.length()) throw MappingError(MappingError::Kind::invalidRange);
    return out;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_decoded has to be declared
// before m_map, which is built from it.
PreparedOriginal::PreparedOriginal(const QString& original, const std::vector<StoredPasteboardItem>& items)
    : m_original(original), m_items(items), m_decoded(formatterBase(original, items)),
      m_map(std::make_unique<const RichTextCoordinateMap>(original, m_decoded)) {}

// Defined where the map's type is complete, as deleting it through a unique_ptr requires.
PreparedOriginal::~PreparedOriginal() = default;

InlineForms inlineForms(const PreparedOriginal& prepared, const std::vector<AIEditSuggestion>& suggestions) {
    // Both forms are built from this one list, so the marks on show and the final text reflect the
    // same suggestions.
    const auto ranges = formatterMappedRanges(prepared.original(), prepared.map(), suggestions);
    const AttributedText& base = prepared.decoded().attributedText;
    InlineForms out;
    out.proposal.attributedText = formatterInlineMarks(base, ranges);
    out.proposal.displayedText = out.proposal.attributedText.string();
    out.proposal.kind = AIProposalKind::inline_;
    out.proposal.pasteboardItems =
        formatterInlineItems(out.proposal.attributedText, prepared.items(), prepared.decoded(), ranges, true);
    out.resolved = formatterResolved(base, ranges);
    out.proposal.finalText = out.resolved.string();
    out.resolvedItems = formatterInlineItems(out.resolved, prepared.items(), prepared.decoded(), ranges, false);
    return out;
}

// Paragraph by paragraph, the new text takes the look at the start of the old paragraph with the
// same index, and surplus paragraphs take that of the last old one. With 2 old and 4 new, the
// third and fourth look like the second.
AttributedText paragraphAwareReplacement(const QString& newText, const AttributedText& original) {
    if (newText.isEmpty() || original.isEmpty()) return AttributedText(newText);
    const auto newParagraphs = paragraphRanges(newText);
    const auto oldParagraphs = paragraphRanges(original.string());
    const AttributedTextRunIndex index(original);
    AttributedText out;
    for (size_t i = 0; i < newParagraphs.size(); ++i) {
        const TextRange from = oldParagraphs[std::min(i, oldParagraphs.size() - 1)];
        // A paragraph that starts at the very end of the text has no character to read. In a text
        // of 4 units, a start of 4 falls back to the character at 3.
        const qsizetype at = from.location < original.length() ? from.location : original.length() - 1;
        TextAttributes a = index.attributesAt(at);
        a.attachment.reset();
        a.link.reset();
        out.appendText(newText.mid(newParagraphs[i].location, newParagraphs[i].length), a);
    }
    return out;
}

AttributedText resolvedAttributed(const AIProposalRecord& record) {
    // An inline record is resolved again from its original and suggestions, not read from stored
    // result items. If that does not give exactly the recorded result, it throws, so a record that
    // disagrees with itself is not used.
    if (record.kind == AIProposalKind::inline_ && record.inlineSuggestions) {
        AttributedText resolved =
            resolvedAttributed(record.original, record.originalPasteboardItems, *record.inlineSuggestions);
        if (resolved.string() != record.result)
            throw RichPasteboardPayload::DecodeError(RichPasteboardPayload::DecodeError::Kind::exactTextMismatch);
        return resolved;
    }
    // An empty list counts as no items here, which leaves the recorded result as text without
    // formatting.
    if (record.resultPasteboardItems && !record.resultPasteboardItems->empty()) {
        return RichPasteboardPayload::of(*record.resultPasteboardItems).decodedSelection(record.result).attributedText;
    }
    return AttributedText(record.result);
}

OriginalPasteboardPayload originalPasteboardPayload(const AIProposalRecord& record) {
    OriginalPasteboardPayload out;
    // A record without items still needs something to paste on undo, so its plain original is
    // encoded without hints.
    out.items = record.originalPasteboardItems.empty() ? formatterEncoded(AttributedText(record.original), {})
                                                       : record.originalPasteboardItems;
    // Read back from the items, not copied from the record. Undo writes this text together with
    // the items, and redo expects to find it in the document, so it has to be what the items
    // really hold.
    out.text = RichPasteboardPayload::of(out.items).decodedSelection(record.original).attributedText.string();
    return out;
}

}  // namespace qm::AIProposalFormatter
