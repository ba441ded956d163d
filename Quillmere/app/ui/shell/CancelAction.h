#pragma once
// The status bar's cancel: asks the running work to stop and never waits for it. It sets
// the model's operationCancelled (the long model actions check it between their steps),
// cancels the AI request the model holds, and advances ScrivelCancellationGeneration, which
// every host operation compares at each of its checks with the value it began in. The
// running action clears the busy flag itself when it ends.
#include <QString>

namespace qm {

class AppModel;

QString cancellingStatusText();

void cancelCurrentWork(AppModel& model);

}  // namespace qm
