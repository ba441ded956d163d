#pragma once
// The status bar's cancel: asks the running work to stop and never waits for it. The
// running action clears the busy flag itself when it ends.
namespace qm {

class AppModel;
class CancellationToken;

inline constexpr const char* cancellingStatusText =
    "작업을 중단하는 중입니다. 이미 전달된 내용은 스크리벨 문서에서 확인해 주세요.";

void cancelCurrentWork(AppModel& model);

// Kept in a file of its own: the token's header cannot share a file with the model's
// (both declare a qm::detail).
void cancelToken(const CancellationToken& token);

}  // namespace qm
