#pragma once
// Translates UTF-16 ranges of a captured plain text into the rich text decoded from the host's
// copy, refusing any range that would not map exactly or would cut through structure an edit
// must not touch: half a character, a pasteboard-item seam, an attachment or a table.
#include "host-automation/richtext/RichPasteboardPayload.h"

#include <QString>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qm {

class RichTextCoordinateMap {
public:
    class MappingError : public std::exception {
    public:
        enum class Kind {
            textMismatch,
            invalidRange,
            unalignedBoundary,
            crossesPasteboardItems,
            intersectsAttachment,
            intersectsTable
        };
        explicit MappingError(Kind kind);
        Kind kind() const { return m_kind; }
        const QString& message() const { return m_message; }
        const char* what() const noexcept override { return m_what.c_str(); }
        bool operator==(const MappingError& o) const { return m_kind == o.m_kind; }

    private:
        Kind m_kind;
        QString m_message;
        std::string m_what;
    };

    struct Segment {
        QString token;
        TextRange range;
    };

    // Throws MappingError(textMismatch).
    RichTextCoordinateMap(const QString& capturedText, const RichPasteboardPayload::DecodedSelection& selection);

    // Throws MappingError.
    TextRange richRange(TextRange capturedRange) const;

    static std::vector<Segment> segments(const QString& text);
    static bool hasEquivalentCharacters(const QString& a, const QString& b);

    const AttributedText& attributedText() const { return m_attributedText; }
    qsizetype capturedUTF16Length() const { return m_capturedLength; }
    const std::map<qsizetype, qsizetype>& boundaryMap() const { return m_boundaryMap; }
    const std::set<qsizetype>& itemBoundaries() const { return m_itemBoundaries; }
    const std::vector<TextRange>& attachmentRanges() const { return m_attachmentRanges; }
    const std::vector<TextRange>& tableRanges() const { return m_tableRanges; }

    static std::vector<TextRange> attachmentRanges(const AttributedText& text);
    static std::vector<TextRange> tableRanges(const AttributedText& text);

private:
    AttributedText m_attributedText;
    qsizetype m_capturedLength = 0;
    std::map<qsizetype, qsizetype> m_boundaryMap;
    std::set<qsizetype> m_itemBoundaries;
    std::vector<TextRange> m_attachmentRanges;
    std::vector<TextRange> m_tableRanges;
};

}  // namespace qm
