/*
 * Turns a model answer into edits that each match one place in the original, or throws a
 * ValidationError. decode cleans and parses the answer, then places the edits in answer order,
 * dropping those that clash with an edit already accepted, and finally sorts them by location. It
 * ends by running validatedRanges on the result, which locates everything afresh and refuses
 * overlaps instead of dropping them. Both go through locate, so one edit that cannot be placed
 * fails the whole call, while a clash inside decode costs only the later edit.
 */
#include "ai-proposals/AISuggestionSupport.h"

#include "ai/AIOutputCleaner.h"
#include "foundation/Json.h"
#include "foundation/Text.h"

#include <algorithm>

namespace qm::AISuggestionSupport {

QString description(ValidationErrorKind kind) {
    switch (kind) {
    case ValidationErrorKind::malformedJSON:
        return QStringLiteral("AI가 수정 제안 형식을 올바르게 만들지 못했습니다. 다시 실행해 주세요.");
    case ValidationErrorKind::emptyOriginal: return QStringLiteral("수정할 원문이 비어 있어 제안을 적용하지 않았습니다.");
    case ValidationErrorKind::invalidReplacement:
        return QStringLiteral("교체 문장이 없거나 삭제 형식이 올바르지 않아 제안을 적용하지 않았습니다.");
    case ValidationErrorKind::missingOriginal:
        return QStringLiteral("원문에서 수정 위치를 찾지 못해 제안을 적용하지 않았습니다.");
    case ValidationErrorKind::ambiguousOriginal:
        return QStringLiteral("같은 원문이 여러 곳에 있어 수정 위치를 확정할 수 없습니다. 더 넓은 문맥으로 다시 요청해 주세요.");
    case ValidationErrorKind::overlappingRanges:
        return QStringLiteral("중복되거나 겹치는 수정 제안이 있어 적용하지 않았습니다. 다시 실행해 주세요.");
    case ValidationErrorKind::partialCharacter:
        return QStringLiteral("한글이나 이모지의 일부만 수정하는 제안은 적용할 수 없습니다.");
    }
    return {};
}

namespace {

// The grapheme boundaries of one text, computed once for all its suggestions.
class Boundaries {
public:
    // Keeps a reference, so the text must outlive this object. The marks are built on the first
    // call of at.
    explicit Boundaries(const QString& text) : m_text(text) {}
    // Offset may run from 0 to the text's size inclusive, hence the extra mark: an edit ending at
    // the end of the text asks for that last one.
    bool at(qsizetype offset) {
        if (m_marks.empty()) {
            m_marks.assign(size_t(m_text.size()) + 1, false);
            m_marks[0] = true;
            for (const auto& r : text::graphemeRanges(m_text)) m_marks[size_t(r.end())] = true;
        }
        return m_marks[size_t(offset)];
    }
private:
    const QString& m_text;
    std::vector<bool> m_marks;
};

struct Located {
    qsizetype location;
    qsizetype length;
};

// The one place of the suggestion in the text; the first failing rule decides.
Located locate(const QString& text, const AIEditSuggestion& s, Boundaries& boundaries) {
    if (s.original.isEmpty()) throw ValidationError(ValidationErrorKind::emptyOriginal);
    const bool replacementOk = s.action == AIEditSuggestion::Action::replace
                                   ? (s.replacement && !s.replacement->isEmpty())
                                   : !s.replacement.has_value();
    if (!replacementOk) throw ValidationError(ValidationErrorKind::invalidReplacement);
    const qsizetype first = text.indexOf(s.original, 0, Qt::CaseSensitive);
    if (first < 0) throw ValidationError(ValidationErrorKind::missingOriginal);
    const qsizetype end = first + s.original.size();
    // Both ends must fall between characters, since indexOf matches bare UTF-16 units and can hit
    // part of a cluster. Only the first occurrence is tested, and before ambiguity, so a partial
    // first match is reported as partialCharacter even when the text occurs again.
    if (!boundaries.at(first) || !boundaries.at(end)) throw ValidationError(ValidationErrorKind::partialCharacter);
    // One unit after the first start, so an occurrence overlapping the first counts too.
    if (text.indexOf(s.original, first + 1, Qt::CaseSensitive) >= 0) throw ValidationError(ValidationErrorKind::ambiguousOriginal);
    return {first, s.original.size()};
}

std::vector<AIEditSuggestion> parseEnvelope(const QString& cleaned) {
    try {
        const json::JsonValue root = json::parse(cleaned.toUtf8());
        const json::JsonNode envelope(root);
        std::vector<AIEditSuggestion> suggestions;
        for (const auto& element : envelope[QStringLiteral("suggestions")].elements())
            suggestions.push_back(AIEditSuggestion::fromJson(element));
        return suggestions;
    } catch (const json::JsonDecodeError&) {
        // Only JSON decoding errors are translated here; other exceptions pass through unchanged.
        throw ValidationError(ValidationErrorKind::malformedJSON);
    }
}

}  // namespace

std::vector<ValidatedRange> validatedRanges(const QString& original, const std::vector<AIEditSuggestion>& suggestions) {
    Boundaries boundaries(original);
    // Sorted as plain positions, so the suggestions themselves are copied once.
    struct Placed {
        Located at;
        // Points into the caller's vector, which stays unmodified during the call.
        const AIEditSuggestion* suggestion;
    };
    std::vector<Placed> placed;
    placed.reserve(suggestions.size());
    for (const auto& s : suggestions) placed.push_back({locate(original, s, boundaries), &s});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.at.location < b.at.location; });
    std::vector<ValidatedRange> ranges;
    ranges.reserve(placed.size());
    for (const Placed& p : placed) ranges.push_back({p.at.location, p.at.length, *p.suggestion});
    // After sorting, comparing neighbours is enough: a range reaching any later one also reaches
    // the next. With location 2 and length 3, a following range at 5 passes and one at 4 is
    // refused.
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].location < ranges[i - 1].location + ranges[i - 1].length)
            throw ValidationError(ValidationErrorKind::overlappingRanges);
    return ranges;
}

std::vector<AIEditSuggestion> decode(const QString& answer, const QString& original) {
    const std::vector<AIEditSuggestion> parsed = parseEnvelope(cleanAIOutput(answer));
    Boundaries boundaries(original);
    struct Accepted {
        Located at;
        const AIEditSuggestion* suggestion;
    };
    std::vector<Accepted> accepted;
    // Accepted ranges by location, so each new range is checked against its neighbours only.
    std::vector<Located> byLocation;
    for (const auto& s : parsed) {
        const Located at = locate(original, s, boundaries);
        // The first accepted range starting at or after this one. Accepted ranges are disjoint, so
        // only it and its predecessor can clash. With {4, 3} accepted, {2, 2} ends at 4 and
        // passes, {6, 2} starts before 7 and is dropped, and a second {4, 3} is dropped as a
        // duplicate.
        const auto next = std::lower_bound(byLocation.begin(), byLocation.end(), at.location,
                                           [](const Located& r, qsizetype loc) { return r.location < loc; });
        const bool clashesNext = next != byLocation.end() && next->location < at.location + at.length;
        const bool clashesPrevious =
            next != byLocation.begin() && std::prev(next)->location + std::prev(next)->length > at.location;
        if (clashesNext || clashesPrevious) continue;  // the first of two clashing edits wins
        // Inserting at the lower bound keeps byLocation sorted, which the next search relies on.
        byLocation.insert(next, at);
        accepted.push_back({at, &s});
    }
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const Accepted& a, const Accepted& b) { return a.at.location < b.at.location; });
    std::vector<AIEditSuggestion> normalized;
    normalized.reserve(accepted.size());
    for (const auto& a : accepted) normalized.push_back(*a.suggestion);
    // Called for its exceptions only; the ranges it returns are discarded.
    validatedRanges(original, normalized);
    return normalized;
}

}  // namespace qm::AISuggestionSupport
