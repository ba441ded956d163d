#pragma once
// The status bar's cancel: asks the running work to stop and never waits for it. It sets
// the model's operationCancelled (the long model actions check it between their steps),
// cancels the AI request the model holds, and advances ScrivelCancellationGeneration, which
// every host operation compares at each of its checks with the value it began in. The
// running action clears the busy flag itself when it ends.
namespace qm {

class AppModel;

inline constexpr const char* cancellingStatusText =
    "작업을 중단하는 중입니다. 이미 전달된 내용은 스크리벨 문서에서 확인해 주세요.";

void cancelCurrentWork(AppModel& model);

}  // namespace qm
