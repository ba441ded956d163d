/*
 * Maps ranges of the captured text onto the decoded rich text, or throws. The constructor splits
 * both texts into character segments, requires the same tokens in the same order, and records
 * where each segment starts and ends on both sides, along with the ranges an edit must leave
 * alone. richRange then looks up both ends of a request in that table and tests the result against
 * item seams, attachments and tables, in that order.
 */
#include "host-automation/richtext/RichTextCoordinateMap.h"

#include "host-automation/richtext/CharacterSegments.h"

namespace qm {

namespace {

QString mappingMessage(RichTextCoordinateMap::MappingError::Kind kind) {
    using K = RichTextCoordinateMap::MappingError::Kind;
    switch (kind) {
    case K::textMismatch: return QStringLiteral("선택 원문과 서식 문서의 글자 순서가 달라 편집을 중단했습니다.");
    case K::invalidRange: return QStringLiteral("수정 범위가 선택 원문을 벗어나 편집을 중단했습니다.");
    case K::unalignedBoundary: return QStringLiteral("수정 범위가 하나의 문자 중간을 가리켜 편집을 중단했습니다.");
    case K::crossesPasteboardItems:
        return QStringLiteral("수정 범위가 여러 클립보드 항목을 가로질러 편집을 중단했습니다.");
    case K::intersectsAttachment: return QStringLiteral("수정 범위에 첨부 개체가 포함되어 편집을 중단했습니다.");
    case K::intersectsTable: return QStringLiteral("수정 범위에 표 구조가 포함되어 편집을 중단했습니다.");
    }
    return {};
}

// Whether an edit of rich range r touches the protected range p.
bool touches(TextRange r, TextRange p) {
    // A replacement must share at least one unit with p: against 4 to 9, replacing 2 to 4 passes
    // because max(2, 4) is not below min(4, 9).
    if (r.length > 0) return std::max(r.location, p.location) < std::min(r.end(), p.end());
    // An insertion is refused only strictly inside p: against 4 to 9, positions 4 and 9 pass and 5
    // does not.
    return p.location < r.location && r.location < p.end();
}

}  // namespace

// m_what is built from m_message, so m_message has to stay declared before it in the class.
RichTextCoordinateMap::MappingError::MappingError(Kind kind)
    : m_kind(kind), m_message(mappingMessage(kind)), m_what(m_message.toStdString()) {}

std::vector<RichTextCoordinateMap::Segment> RichTextCoordinateMap::segments(const QString& text) {
    std::vector<Segment> out;
    for (auto& s : richtext::characterSegments(text)) out.push_back({s.token, s.range});
    return out;
}

bool RichTextCoordinateMap::hasEquivalentCharacters(const QString& a, const QString& b) {
    return richtext::hasEquivalentCharacters(a, b);
}

std::vector<TextRange> RichTextCoordinateMap::attachmentRanges(const AttributedText& text) {
    std::vector<TextRange> out;
    for (const auto& run : text.runs())
        if (run.attributes->attachment) out.push_back(run.range);
    // Picks up object replacement characters that have no attachment attribute. One that has both
    // is listed twice, which does not alter the overlap test.
    const QString& s = text.string();
    for (const TextRange& g : richtext::graphemeRanges(s))
        if (g.length == 1 && s[g.location] == QChar(0xFFFC)) out.push_back(g);
    return out;
}

std::vector<TextRange> RichTextCoordinateMap::tableRanges(const AttributedText& text) {
    std::vector<TextRange> out;
    for (const auto& run : text.runs()) {
        const auto& st = run.attributes->paragraphStyle;
        // Widened from the run to its paragraph, so a cell paragraph is protected as a whole even
        // when it is split into several runs.
        if (st && !st->textBlocks.empty()) out.push_back(paragraphRange(text.string(), run.range));
    }
    return out;
}

RichTextCoordinateMap::RichTextCoordinateMap(const QString& capturedText,
                                             const RichPasteboardPayload::DecodedSelection& selection)
    : m_attributedText(selection.attributedText),
      m_capturedLength(capturedText.size()),
      m_itemBoundaries(selection.itemBoundaries) {
    const auto captured = richtext::characterSegments(capturedText);
    const auto rich = richtext::characterSegments(m_attributedText.string());
    if (captured.size() != rich.size()) throw MappingError(MappingError::Kind::textMismatch);
    for (size_t i = 0; i < captured.size(); ++i)
        if (captured[i].token != rich[i].token) throw MappingError(MappingError::Kind::textMismatch);
    m_boundaryMap[0] = 0;
    for (size_t i = 0; i < captured.size(); ++i) {
        // Equal tokens may differ in length, so both ends are recorded: captured 3 to 5 against
        // rich 3 to 4 gives 3 -> 3 and 5 -> 4.
        m_boundaryMap[captured[i].range.location] = rich[i].range.location;
        m_boundaryMap[captured[i].range.end()] = rich[i].range.end();
    }
    m_boundaryMap[m_capturedLength] = m_attributedText.length();
    m_attachmentRanges = attachmentRanges(m_attributedText);
    m_tableRanges = tableRanges(m_attributedText);
}

TextRange RichTextCoordinateMap::richRange(TextRange r) const {
    // Comparing with the remaining length avoids the sum location + length, which could overflow.
    if (r.location < 0 || r.length < 0 || r.location > m_capturedLength || r.length > m_capturedLength - r.location)
        throw MappingError(MappingError::Kind::invalidRange);
    // Only segment edges are keys, so a missing key means the position falls inside a character.
    auto start = m_boundaryMap.find(r.location);
    auto end = m_boundaryMap.find(r.location + r.length);
    if (start == m_boundaryMap.end() || end == m_boundaryMap.end())
        throw MappingError(MappingError::Kind::unalignedBoundary);
    // Strict comparisons let a range end or start exactly on a seam, and let text be inserted
    // there.
    for (qsizetype b : m_itemBoundaries)
        if (start->second < b && b < end->second) throw MappingError(MappingError::Kind::crossesPasteboardItems);
    const TextRange rich{start->second, end->second - start->second};
    for (const TextRange& a : m_attachmentRanges)
        if (touches(rich, a)) throw MappingError(MappingError::Kind::intersectsAttachment);
    for (const TextRange& t : m_tableRanges)
        if (touches(rich, t)) throw MappingError(MappingError::Kind::intersectsTable);
    return rich;
}

}  // namespace qm
