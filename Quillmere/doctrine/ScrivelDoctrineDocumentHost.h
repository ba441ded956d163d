#pragma once
// The citation bridge's document host over the word processor: captures, re-checks and writes
// through the host automation's one insertion transaction, and maps the context tokens it hands
// out to the transaction's insertion tokens. An isolated run never touches a real document.
#include "doctrine/DoctrineCitationHost.h"
#include "host-automation/HostName.h"
#include "host-automation/ScrivelInsertionToken.h"

#include <QHash>
#include <functional>

namespace qm {

class ScrivelAutomation;

class ScrivelDoctrineDocumentHost final : public DoctrineCitationHost {
public:
    static QString isolatedRunMessage() { return QStringLiteral("격리 실행에서는 실제 %1 문서에 접근하지 않습니다.").arg(hostName()); }
    static QString usedContextMessage() { return QStringLiteral("취소되었거나 이미 사용한 문서 미리보기입니다."); }

    ScrivelDoctrineDocumentHost(ScrivelAutomation& automation, std::function<bool()> isIsolated);

    Task<DoctrineCitationHostContext> captureContext(CancellationToken task) override;
    Task<bool> revalidate(DoctrineCitationHostContext context, CancellationToken task) override;
    void discard(const DoctrineCitationHostContext& context) override;
    Task<ScrivelWriteResult> applyRevalidating(DoctrineCitationPayload payload, DoctrineCitationHostContext expected,
                                               CancellationToken task) override;

    bool holds(const QUuid& contextToken) const { return m_tokens.contains(contextToken); }

private:
    ScrivelAutomation& m_automation;
    std::function<bool()> m_isIsolated;
    QHash<QUuid, ScrivelInsertionToken> m_tokens;
};

}  // namespace qm
