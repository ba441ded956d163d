/*
 * Fills the window's hooks with lambdas that forward to the model; the two pack hooks start a
 * coroutine and drop its task.
 */
#include "app/ui/shell/ModelWindowActions.h"

#include "app/AppModel.h"
#include "app/ui/shell/WindowContext.h"

namespace qm {

void connectModelWindowActions(WindowActions& actions, AppModel& model) {
    actions.importVantorPack = [&model](const QUrl& url) {
        // The URL is taken by value, so the coroutine's frame owns it after the caller's reference
        // has ended.
        [](AppModel& m, QUrl file) -> QCoro::Task<> { co_await m.vantorPacks().importVantorPack(std::move(file)); }(model, url);
    };
    actions.refreshVantorPackFromDisk = [&model] {
        [](AppModel& m) -> QCoro::Task<> { co_await m.vantorPacks().refreshVantorPackFromDisk(); }(model);
    };
    actions.refreshHeaderBibleVerseTranslation = [&model] { model.refreshHeaderBibleVerseTranslation(); };
    actions.copyPendingAIResult = [&model] { model.copyPendingAIResult(); };
    actions.openAccessibilitySettings = [&model] { model.openAccessibilitySettings(); };
}

}  // namespace qm
