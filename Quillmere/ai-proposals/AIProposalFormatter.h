#pragma once
// Turns a model answer into what the host document receives: the visible proposal form and
// the final text, both in the formatting of the host's rich copy of the selection, and their
// pasteboard items. Selections whose structure cannot be carried through safely are refused.
// Pure functions on the caller's thread.
#include "ai-proposals/AIEditSuggestion.h"
#include "ai-proposals/AIProposalRecord.h"
#include "ai-proposals/FormattedAIProposal.h"
#include "ai-values/AIProposalMode.h"
#include "editing-engine/AIToolKind.h"
#include "host-automation/StoredPasteboardItem.h"
#include "host-automation/richtext/AttributedText.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include "host-automation/richtext/RichTextCoordinateMap.h"

#include <QString>
#include <exception>
#include <memory>
#include <vector>

namespace qm::AIProposalFormatter {

class FormattingError : public std::exception {
public:
    enum class Kind { protectedStructure };
    explicit FormattingError(Kind kind = Kind::protectedStructure) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    QString description() const;
    const char* what() const noexcept override { return "AIProposalFormatter::FormattingError"; }

private:
    Kind m_kind;
};

// Every function below may throw FormattingError, RichPasteboardPayload::DecodeError and
// EncodeError, RichTextCoordinateMap::MappingError and AISuggestionSupport::ValidationError.

FormattedAIProposal make(AIToolKind tool, AIProposalMode mode, const QString& original,
                         const std::vector<StoredPasteboardItem>& originalItems, const QString& answer,
                         const std::vector<AIEditSuggestion>& suggestions);

// The original with the suggestions carried out, formatting kept.
AttributedText resolvedAttributed(const QString& original, const std::vector<StoredPasteboardItem>& items,
                                  const std::vector<AIEditSuggestion>& suggestions);

// Pasteboard items for an inline output (marked when preview, resolved otherwise) that keep
// each original item apart: items without edits are passed on byte for byte.
std::vector<StoredPasteboardItem> encodedInlineItems(const AttributedText& output, const QString& original,
                                                     const std::vector<StoredPasteboardItem>& originalItems,
                                                     const std::vector<AIEditSuggestion>& suggestions, bool preview);

// New text whose i-th paragraph takes the formatting of the original's i-th (or last)
// paragraph, without links or attachments. Never fails.
AttributedText paragraphAwareReplacement(const QString& newText, const AttributedText& original);

// The final text of a stored record; an inline record whose edits no longer give its result
// fails with exactTextMismatch.
AttributedText resolvedAttributed(const AIProposalRecord& record);

struct OriginalPasteboardPayload {
    std::vector<StoredPasteboardItem> items;
    QString text;
};
OriginalPasteboardPayload originalPasteboardPayload(const AIProposalRecord& record);

// U+FFFC in the text, or a run with an attachment or a table cell.
bool containsProtectedStructure(const AttributedText& text);

// The original decoded and mapped once, for many inline forms over it (the user ticking
// suggestions one by one). Throws the payload's decode errors and the map's textMismatch.
class PreparedOriginal {
public:
    PreparedOriginal(const QString& original, const std::vector<StoredPasteboardItem>& items);
    ~PreparedOriginal();
    const QString& original() const { return m_original; }
    const std::vector<StoredPasteboardItem>& items() const { return m_items; }
    const RichPasteboardPayload::DecodedSelection& decoded() const { return m_decoded; }
    const RichTextCoordinateMap& map() const { return *m_map; }

private:
    QString m_original;
    std::vector<StoredPasteboardItem> m_items;
    RichPasteboardPayload::DecodedSelection m_decoded;
    std::unique_ptr<const RichTextCoordinateMap> m_map;
};

// The inline proposal of a tool with proposal modes, its resolved text and that text's items
// (what make, resolvedAttributed and encodedInlineItems give for the inline mode).
struct InlineForms {
    FormattedAIProposal proposal;
    AttributedText resolved;
    std::vector<StoredPasteboardItem> resolvedItems;
};
InlineForms inlineForms(const PreparedOriginal& prepared, const std::vector<AIEditSuggestion>& suggestions);

// Stored items as a payload to decode, and a text encoded as stored items with the given
// items' types as hints (RichPasteboardPayload's rules; throws its EncodeError).
RichPasteboardPayload pasteboardPayload(const std::vector<StoredPasteboardItem>& items);
std::vector<StoredPasteboardItem> encodedStoredItems(const AttributedText& text,
                                                     const std::vector<StoredPasteboardItem>& hints);

}  // namespace qm::AIProposalFormatter
