#pragma once
// The data-pack actions, one object held by the model: import, removal and the re-read from
// disk, each followed (after a change) by clearing what the old pack fed and reloading the
// sermon data; and the one load of the installed pack's sermon collection. The file work
// runs off the main thread, in the store.
#include "foundation/Async.h"
#include <QUrl>
#include <memory>

namespace qm {

class AppModel;

class VantorPackActions {
public:
    explicit VantorPackActions(AppModel& model) : m_model(model) {}
    ~VantorPackActions();

    // Installs a pack file; the outcome is in vantorPackMessage and the status line.
    Task<void> importVantorPack(QUrl url);
    Task<void> removeVantorPack();
    // Notices a pack that changed on disk (at every activation); no message of its own.
    Task<void> refreshVantorPackFromDisk();
    bool isRefreshing() const { return m_isRefreshing; }
    // Clears what an import or removal cut short in an earlier run left in the packs' folder;
    // says nothing when all of it goes, and names in the status line what could not.
    Task<void> removeLeftovers();
    // Loads the installed pack's sermon collection once per pack (or joins the running load).
    Task<void> prepareCorwellSermons();

private:
    void clearVantorPackResourceState();

    AppModel& m_model;
    bool m_isRefreshing = false;
    struct CorwellLoad;
    std::shared_ptr<CorwellLoad> m_corwellLoad;  // the running collection load, joined by later calls
};

}  // namespace qm
