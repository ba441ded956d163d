/*
 * Passes a cancel on to the busy model's work and shows a status naming the host.
 */
#include "app/ui/shell/CancelAction.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "foundation/Async.h"
#include "host-automation/ScrivelCancellationGeneration.h"

namespace qm {

QString cancellingStatusText() {
    return QStringLiteral("작업을 중단하는 중입니다. 이미 전달된 내용은 %1 문서에서 확인해 주세요.").arg(hostName());
}

void cancelCurrentWork(AppModel& model) {
    if (!model.isBusy()) return;
    // Set first, so code woken by the later cancels already finds the flag.
    model.operationCancelled = true;
    if (model.activeAIRequest) model.activeAIRequest->cancel();
    ScrivelCancellationGeneration::advance();
    model.setStatus(cancellingStatusText());
}

}  // namespace qm
