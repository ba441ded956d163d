#pragma once
// How a public operation of the Codex client reaches the client's thread and comes back:
// the operation runs there as a task of its own; the caller's coroutine resumes on its own
// thread when it ends. On the client's thread it simply runs.
#include "ai/codex/CodexAppServerClient.h"

#include <QThread>

namespace qm {

template <class T, class F> Task<T> CodexAppServerClient::onClientThread(F makeTask) {
    if (QThread::currentThread() == thread()) co_return co_await makeTask();
    QObject here;  // resumes this coroutine on the calling thread
    CodexCompletion<T> done(&here);
    auto run = [](F make, CodexCompletion<T> outcome) -> Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await make();
                outcome.resolve();
            } else {
                outcome.resolve(co_await make());
            }
        } catch (...) {
            outcome.fail(std::current_exception());
        }
    };
    QMetaObject::invokeMethod(
        this, [run, make = std::move(makeTask), done]() mutable { run(std::move(make), done); }, Qt::QueuedConnection);
    co_return co_await done;
}

}  // namespace qm
