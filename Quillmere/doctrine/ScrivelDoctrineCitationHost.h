#pragma once
// The doctrine core's citation host over the word processor: turns a canonical payload into
// the host-side payload, keeps the one prepared citation that may be written, runs the write
// as one cancellable step, and answers every failure as a value with a Korean text. Main thread
// only; a busy application, a running preparation or a running write keeps a citation out.
#include "doctrine-core/CitationHostAdapter.h"
#include "doctrine/DoctrineCitationInsertionAdapter.h"

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Pasteboard;

class ScrivelDoctrineCitationHost final : public doctrine::CitationHostAdapter {
public:
    // Renders a payload as the styled text to insert; its plain string must be the rendered text.
    using Formatter = std::function<AttributedText(const doctrine::CitationPayload&)>;
    // Puts a styled citation on the pasteboard; throws on failure.
    using CopyWriter = std::function<void(const AttributedText&)>;

    static QString busyMessage() { return QStringLiteral("인용 작업이 진행 중입니다."); }
    static QString staleTicketMessage() { return QStringLiteral("취소되었거나 이미 사용한 인용 미리보기입니다."); }
    static QString changedMessage() { return QStringLiteral("검토한 인용문이 바뀌었습니다."); }
    static QString cancelledMessage() { return QStringLiteral("인용 작업을 취소했습니다."); }
    static QString copyFailedMessage() { return QStringLiteral("인용을 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."); }

    ScrivelDoctrineCitationHost(std::shared_ptr<DoctrineCitationHost> documentHost, std::function<bool()> isAppBusy,
                                Formatter formatter, CopyWriter copyWriter);
    ~ScrivelDoctrineCitationHost() override;

    Task<doctrine::CitationPreparationResult> prepare(doctrine::CitationPayload payload) override {
        return prepare(std::move(payload), CancellationToken());
    }
    Task<doctrine::CitationCommitResult> commit(doctrine::CitationHostTicket ticket) override {
        return commit(std::move(ticket), CancellationToken());
    }
    Task<void> cancel(doctrine::CitationHostTicket ticket) override;
    Task<doctrine::CitationCopyResult> copy(doctrine::CitationPayload payload) override;

    // The same, honouring the caller's cancellation. A cancelled write reports cancelled, unless
    // its paste was already sent.
    Task<doctrine::CitationPreparationResult> prepare(doctrine::CitationPayload payload, CancellationToken caller);
    Task<doctrine::CitationCommitResult> commit(doctrine::CitationHostTicket ticket, CancellationToken caller);

    const DoctrineCitationInsertionAdapter& insertion() const;
    bool holdsTicket() const;
    bool hasReviewedMapping() const;

    // The plain rendered text, unstyled: what the application cites with.
    static AttributedText plainFormatter(const doctrine::CitationPayload& payload);
    // Writes the citation's rich and plain renditions with the user's items restored on failure.
    static CopyWriter pasteboardCopyWriter(Pasteboard& pasteboard);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace qm
