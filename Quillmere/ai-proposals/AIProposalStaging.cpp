// Staging the model's answer as the one pending proposal, the choice among its inline
// suggestions, saving the last proposal and closing the open result.
#include "ai-proposals/AIProposalActions.h"

#include "foundation/FallbackText.h"
#include "host-automation/HostName.h"

#include "ai-proposals/AIHistoryError.h"
#include "ai-proposals/AIProposalFormatter.h"
#include "ai-proposals/AISuggestionSupport.h"
#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestCancelled.h"
#include "ai/OpenAIFailure.h"
#include "host-automation/AutomationError.h"
#include "host-automation/richtext/RichTextCoordinateMap.h"

namespace qm {

namespace {

// Kinds recorded as applied from the start, because writing them needs no later confirmation. The
// remaining two, whole and inline_, start as proposed. The success message and the undo mode after
// a write follow from this choice.
bool stagingIsFinalKind(AIProposalKind kind) {
    return kind == AIProposalKind::translation || kind == AIProposalKind::title || kind == AIProposalKind::subtitle ||
           kind == AIProposalKind::appended;
}

// The captured original with its formatting, refused when its structure cannot be carried.
AttributedText stagingProtectedOriginal(const CaptureResult& capture) {
    // A capture without items is treated like one with an empty list: its plain text becomes the
    // original.
    const std::vector<StoredPasteboardItem> items = capture.pasteboardItems.value_or(std::vector<StoredPasteboardItem>{});
    AttributedText original = items.empty()
                                  ? AttributedText(capture.text)
                                  : AIProposalFormatter::pasteboardPayload(items).decodedSelection(capture.text).attributedText;
    // More than one item is refused even when all of them decode. Decoding has already run, so an
    // error from it comes before this one.
    if (items.size() > 1) throw AIProposalFormatter::FormattingError();
    if (!original.isEmpty() && AIProposalFormatter::containsProtectedStructure(original))
        throw AIProposalFormatter::FormattingError();
    return original;
}

// Decodes the result items again, matched against the result: what they decode to is the
// text that really reaches the document. (Checking that text exactly against the same items
// again would decode them a second time to the same string, so it is not repeated.)
QString stagingRoundTrip(const std::vector<StoredPasteboardItem>& items, const QString& resultText) {
    const RichPasteboardPayload payload = AIProposalFormatter::pasteboardPayload(items);
    // Items that decode to exactly the result text need no comparison character by character
    // (a long text's every character made a string of its own, on every tick).
    QString decoded;
    // No items at all cannot count as readable; otherwise an empty result text would match without
    // anything having been decoded.
    bool readable = !payload.items.empty();
    for (const auto& item : payload.items) {
        const std::optional<AttributedText> text = RichPasteboardPayload::decode(item);
        if (!text) {
            readable = false;
            break;
        }
        // The items' texts are joined without a separator: "ab" and "cd" match the result "abcd".
        decoded += text->string();
    }
    if (readable && decoded == resultText) return decoded;
    // Anything else as the payload itself decides: the same text, or its error.
    return payload.decodedSelection(resultText).attributedText.string();
}

// The order of the tests is the priority. An empty result is reported as a deletion whatever
// tokens exist, and with both tokens present the user is directed to the current selection and not
// to the tracked place.
QString stagingStatus(const CaptureResult& capture, const QString& resultText) {
    if (resultText.isEmpty()) return QStringLiteral("전체 삭제 제안입니다. 원문 보호를 위해 자동 적용하지 않습니다.");
    if (capture.currentSelectionToken)
        return QStringLiteral(
            "AI 결과가 준비되었습니다. 비교한 뒤 ‘현재 선택한 원문에 적용’을 누르세요. 적용 전에 원문을 다시 확인합니다.");
    if (capture.documentToken)
        return QStringLiteral("AI 결과가 준비되었습니다. 원문과 비교한 뒤 %1에 제안을 표시하세요.").arg(hostName());
    return QStringLiteral("이 문서의 적용 위치를 확인할 수 없습니다. AI 결과를 확인하고 복사해 사용하세요.");
}

}  // namespace

AIProposalActions::AIProposalActions(AIProposalModel& model, AIProposalServices services)
    : m_model(model), m_services(std::move(services)) {}

// A clock supplied by the services wins, and newUuid() treats its generator the same way, so both
// values can be made repeatable. The fallback is UTC, not local time.
QDateTime AIProposalActions::now() const {
    return m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
}

QUuid AIProposalActions::newUuid() const { return m_services.newUuid ? m_services.newUuid() : QUuid::createUuid(); }

QString AIProposalActions::cancelledStatus() { return OperationCancelled::message(); }

// Rethrows the stored exception to find its type, so the pointer must not be null. The handlers
// are tried from top to bottom: std::exception has to stay below the specific types, or one
// derived from it would lose its own message to what().
QString AIProposalActions::errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AIHistoryError& e) {
        return e.description();
    } catch (const AISuggestionSupport::ValidationError& e) {
        return e.description();
    } catch (const AIProposalFormatter::FormattingError& e) {
        return e.description();
    } catch (const RichPasteboardPayload::DecodeError& e) {
        return e.message();
    } catch (const RichPasteboardPayload::EncodeError& e) {
        return e.message();
    } catch (const RichTextCoordinateMap::MappingError& e) {
        return e.message();
    } catch (const LocalEditingHostError& e) {
        return e.message();
    } catch (const AIConnectionFailure& e) {
        return e.errorDescription();
    } catch (const OpenAIFailure& e) {
        return e.errorDescription();
    } catch (const AIRequestCancelled&) {
        return cancelledStatus();
    } catch (const OperationCancelled&) {
        return cancelledStatus();
    } catch (const AutomationFailure& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return unknownErrorText();
    }
}

// Exceptions from decoding, formatting or encoding are not caught here. They leave the original
// and the raw answer open, with no pending proposal and applying switched off, and errorText() can
// turn them into a status.
void AIProposalActions::stageAIEditingResult(AIToolKind tool, AIProposalMode mode, const CaptureResult& capture,
                                             const QString& answer) {
    // 1. The result is open before anything can fail.
    m_model.setPendingAITitle(rawValue(tool));
    m_model.setPendingAIOriginal(capture.text);
    m_model.setPendingAIText(answer);
    m_model.setPendingAIProposal(std::nullopt);
    m_model.setCanApplyPendingAIResult(false);

    // 2. Suggestions, only for tools with proposal modes run inline.
    const std::vector<StoredPasteboardItem> items = capture.pasteboardItems.value_or(std::vector<StoredPasteboardItem>{});
    // Remains empty for every mode but inline. The write gate and the record read that as "no
    // choice to make", which differs from a choice with nothing ticked.
    std::optional<AISuggestionSelection> selection;
    std::vector<AIEditSuggestion> suggestions;
    if (mode == AIProposalMode::inline_ && allowsProposalMode(tool)) {
        suggestions = AISuggestionSupport::decode(answer, capture.text);
        if (suggestions.empty()) {
            // Closes the result opened in step 1, since there is nothing to compare. The status is
            // set afterwards and tells the user that the original was kept.
            dismissPendingAIResultAfterOperation();
            m_model.setStatus(QStringLiteral("수정할 부분이 없습니다. 원문을 유지했습니다."));
            return;
        }
        selection = AISuggestionSelection{capture.text, suggestions, {}};
        // Everything starts ticked: three suggestions give the indices 0, 1 and 2. The first
        // result therefore contains all the changes.
        for (int i = 0; i < int(suggestions.size()); ++i) selection->selectedIndices.insert(i);
    }

    // 3. The proposal form.
    const FormattedAIProposal formatted = AIProposalFormatter::make(tool, mode, capture.text, items, answer, suggestions);

    // 4-5. The final form and its items.
    AttributedText result;
    std::vector<StoredPasteboardItem> resultItems;
    const std::vector<AIEditSuggestion> selected = selection ? selection->selectedSuggestions() : std::vector<AIEditSuggestion>{};
    // The branch follows the kind the formatter settled on, not the requested mode.
    if (formatted.kind == AIProposalKind::inline_) {
        result = AIProposalFormatter::resolvedAttributed(capture.text, items, selected);
        resultItems = AIProposalFormatter::encodedInlineItems(result, capture.text, items, selected, false);
    } else {
        // This check runs for every kind but inline, including translations and titles that do not
        // use the original's formatting below. An original with protected structure therefore
        // stops those as well.
        const AttributedText original = stagingProtectedOriginal(capture);
        result = formatted.kind == AIProposalKind::whole
                     ? AIProposalFormatter::paragraphAwareReplacement(formatted.finalText, original)
                     : formatted.attributedText;
        resultItems = AIProposalFormatter::encodedStoredItems(result, items);
    }

    // 6. What the items really decode to is the result text.
    const QString resultText = stagingRoundTrip(resultItems, result.string());

    // 7. The record and the pending proposal.
    AIProposalRecord record;
    record.id = newUuid();
    record.tool = tool;
    record.kind = formatted.kind;
    record.state = stagingIsFinalKind(formatted.kind) ? AIProposalState::applied : AIProposalState::proposed;
    record.original = capture.text;
    // The decoded text is stored, not the string that went into the encoder, so the record says
    // what the document would really receive.
    record.result = resultText;
    record.displayedText = formatted.displayedText;
    record.originalRange = capture.selectionRange;
    record.originalPasteboardItems = items;
    record.resultPasteboardItems = resultItems;
    record.documentToken = capture.documentToken;
    // With all suggestions ticked at this point, the stored list is the full one.
    // updatePendingAISelection() later narrows it to the ticked ones.
    if (selection) record.inlineSuggestions = selected;
    record.createdAt = now();

    PendingAIProposal pending;
    pending.record = std::move(record);
    // Two forms travel together. This formatted one is what the apply methods send to the host;
    // the final form, with the suggestions carried out, is in the record's result and
    // resultPasteboardItems.
    pending.attributedText = formatted.attributedText;
    pending.pasteboardItems = formatted.pasteboardItems;
    pending.selection = selection;
    pending.currentSelectionToken = capture.currentSelectionToken;
    m_model.setPendingAIProposal(pending);
    m_model.setPendingAIText(resultText);

    // 8-9.
    m_model.setCanApplyPendingAIResult((capture.documentToken || capture.currentSelectionToken) && !resultText.isEmpty());
    m_model.setStatus(stagingStatus(capture, resultText));
}

// The proposal is passed by value and changed locally, then stored in the model once. If the new
// forms cannot be built, the model gets the earlier selection and texts back, marked as blocked,
// and never a mixture of old and new.
void AIProposalActions::updatePendingAISelection(const AISuggestionSelection& selection, PendingAIProposal pending) {
    const std::vector<AIEditSuggestion> selected = selection.selectedSuggestions();
    const auto& items = pending.record.originalPasteboardItems;
    std::optional<FormattedAIProposal> formatted;
    std::vector<StoredPasteboardItem> resultItems;
    QString resultText;
    try {
        // The prepared original is kept between ticks, because the original stays the same while
        // the selection changes. Both the text and the items are compared, so a newly staged
        // proposal cannot reuse the preparation of the previous one.
        if (!m_preparedOriginal || m_preparedOriginal->original() != selection.original ||
            m_preparedOriginal->items() != items)
            m_preparedOriginal = std::make_shared<const AIProposalFormatter::PreparedOriginal>(selection.original, items);
        // One call gives both forms from the same ticked list, which keeps the displayed proposal
        // and the final result in agreement.
        AIProposalFormatter::InlineForms forms = AIProposalFormatter::inlineForms(*m_preparedOriginal, selected);
        formatted = std::move(forms.proposal);
        resultItems = std::move(forms.resolvedItems);
        resultText = stagingRoundTrip(resultItems, forms.resolved.string());
    } catch (...) {
        // This flag lasts: a later tick that succeeds copies it along, so applying stays off for
        // this proposal until another one is staged.
        pending.applicationBlocked = true;
        m_model.setCanApplyPendingAIResult(false);
        m_model.setPendingAIProposal(pending);
        m_model.setStatus(QStringLiteral("원본 서식의 글자 위치를 안전하게 확인하지 못해 적용을 중단했습니다."));
        return;
    }

    pending.selection = selection;
    pending.record.inlineSuggestions = selected;
    pending.record.result = resultText;
    pending.record.displayedText = formatted->displayedText;
    pending.record.resultPasteboardItems = resultItems;
    pending.attributedText = formatted->attributedText;
    pending.pasteboardItems = formatted->pasteboardItems;
    const bool hasToken = pending.record.documentToken || pending.currentSelectionToken;
    const bool blocked = pending.applicationBlocked;
    m_model.setPendingAIProposal(pending);
    m_model.setPendingAIText(resultText);
    // With nothing ticked the result is the unchanged original. That text is usually not empty, so
    // the selection needs its own test: 0 of 3 ticked must give false.
    m_model.setCanApplyPendingAIResult(!blocked && hasToken && !selected.empty() && !resultText.isEmpty());

    // An empty selection is tested first, so that it is described as keeping the original even
    // when the proposal is also blocked or has no token.
    if (selected.empty())
        m_model.setStatus(QStringLiteral("선택한 수정 제안이 없습니다. 원문을 유지하며 %1에 적용하지 않습니다.").arg(hostName()));
    else if (resultText.isEmpty())
        m_model.setStatus(QStringLiteral("전체 삭제 제안입니다. 원문 보호를 위해 자동 적용하지 않습니다."));
    else if (blocked || !hasToken)
        m_model.setStatus(QStringLiteral("현재 문서에 자동 적용할 수 없습니다. 선택한 결과를 복사해 사용하세요."));
    else
        m_model.setStatus(QStringLiteral("수정 제안 %1개를 선택했습니다. 결과를 확인한 뒤 %2에 표시하세요.")
                              .arg(selected.size())
                              .arg(hostName()));
}

// Called after the text has been sent, so a failed save must not look like a failed write: the
// error is swallowed and a warning is added to the message. A missing save service counts as not
// saved.
void AIProposalActions::persistAIHistory(const AIProposalRecord& record, const QString& message) {
    bool saved = false;
    try {
        if (m_services.saveRecord) {
            m_services.saveRecord(record);
            saved = true;
        }
    } catch (...) {
        saved = false;
    }
    m_model.setStatus(saved ? message
                            : message + QStringLiteral(
                                            " 다만 기록을 저장하지 못했습니다. 앱을 종료하기 전에 적용 결과를 확인해 주세요."));
}

void AIProposalActions::dismissPendingAIResultAfterOperation() {
    const auto& pending = m_model.pendingAIProposal();
    // The receipt goes first, because its token is held by the proposal that the next step clears.
    // The status is left alone, so callers can set their own message before or after closing.
    if (pending && pending->currentSelectionToken && m_services.host)
        m_services.host->removeCurrentSelectionReceipt(*pending->currentSelectionToken);
    m_model.setPendingAIProposal(std::nullopt);
    m_model.setPendingAITitle(QString());
    m_model.setPendingAIText(QString());
    m_model.setPendingAIOriginal(QString());
    m_model.setCanApplyPendingAIResult(false);
}

}  // namespace qm
