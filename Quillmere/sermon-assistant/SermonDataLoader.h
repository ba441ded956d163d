#pragma once
// The background load of the sermon data (the chosen and the header's translation, the
// hymns and readings) with its render id, cancel and retry, and the translation choice,
// which reloads.
#include "foundation/Async.h"
#include "sermon-assistant/SermonActionContext.h"
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class SermonDataLoader {
public:
    explicit SermonDataLoader(const SermonActionContext& context) : m_context(context) {}
    ~SermonDataLoader();

    Task<void> beginInitialSermonDataLoad();
    void cancelInitialSermonDataLoad();
    void selectBibleTranslation(BibleTranslation translation);
    std::vector<BibleTranslation> offeredTranslations() const;
    // The reload started by selectBibleTranslation (tests await it).
    const std::optional<Task<void>>& pendingReload() const { return m_pendingReload; }

private:
    const SermonActionContext& m_context;
    std::shared_ptr<CancellationToken> m_loadingTask;
    std::optional<Task<void>> m_pendingReload;
    Lifetime m_lifetime;
};

}  // namespace qm
