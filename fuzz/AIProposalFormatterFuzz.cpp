// Feeds the proposal formatter what comes from outside: the selected text, the model's answer
// and the host's RTF copy of the selection (split at NUL bytes). Every outcome must be a
// proposal or one of the documented refusals; a proposal's shown text is its attributed text,
// a whole proposal's final text is the answer, and an inline proposal's final text is what the
// resolved edits give.
#include "ai-proposals/AIProposalFormatter.h"
#include "ai-proposals/AISuggestionSupport.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include "host-automation/richtext/RichTextCoordinateMap.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace qm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QString original = QString::fromUtf8(parts.value(0));
    const QString answer = QString::fromUtf8(parts.value(1));
    std::vector<StoredPasteboardItem> items;
    if (!parts.value(2).isEmpty())
        items.push_back(StoredPasteboardItem({{QStringLiteral("public.utf8-plain-text"), original.toUtf8()},
                                              {QStringLiteral("public.rtf"), parts.value(2)}}));
    auto attempt = [&](AIToolKind tool, AIProposalMode mode, const std::vector<AIEditSuggestion>& edits) {
        try {
            const FormattedAIProposal f = AIProposalFormatter::make(tool, mode, original, items, answer, edits);
            if (f.displayedText != f.attributedText.string()) std::abort();
            if (f.kind == AIProposalKind::whole && f.finalText != answer) std::abort();
            if (f.kind == AIProposalKind::inline_ &&
                f.finalText != AIProposalFormatter::resolvedAttributed(original, items, edits).string())
                std::abort();
        } catch (const AIProposalFormatter::FormattingError&) {
        } catch (const RichPasteboardPayload::DecodeError&) {
        } catch (const RichPasteboardPayload::EncodeError&) {
        } catch (const RichTextCoordinateMap::MappingError&) {
        } catch (const AISuggestionSupport::ValidationError&) {
        }
    };
    attempt(AIToolKind::polish, AIProposalMode::whole, {});
    attempt(AIToolKind::titles, AIProposalMode::inline_, {});
    try {
        attempt(AIToolKind::proofread, AIProposalMode::inline_, AISuggestionSupport::decode(answer, original));
    } catch (const AISuggestionSupport::ValidationError&) {
    }
    return 0;
}
