#include "app/ui/shell/CancelAction.h"

#include "app/AppModel.h"
#include "foundation/Async.h"
#include "host-automation/ScrivelCancellationGeneration.h"

namespace qm {

void cancelCurrentWork(AppModel& model) {
    if (!model.isBusy()) return;
    model.operationCancelled = true;
    if (model.activeAIRequest) model.activeAIRequest->cancel();
    ScrivelCancellationGeneration::advance();
    model.setStatus(QString::fromUtf8(cancellingStatusText));
}

}  // namespace qm
