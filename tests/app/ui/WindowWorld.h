/*
 * Builds the model and runtime a main window needs and hands them out as a WindowContext whose
 * actions just count or store their calls. The constructor prepares everything, context() wires it
 * up, and a test then drives the window and reads the counters. The context holds raw pointers and
 * lambdas capturing this, so the world must stay in place and outlive its users.
 */
#pragma once
// A main window over a throw-away model: its own notification hub, AI request clock and
// settable uptime, a normal or preview run in a temporary folder, and window actions that
// record their calls.
#include "../AppModelWorld.h"
#include "ai/AIRequestActivity.h"
#include "app/ui/shell/WindowContext.h"
#include "platform/AppRuntime.h"
#include "platform/Clock.h"
#include "platform/NotificationHub.h"
#include "platform/testing/FakeClock.h"
#include <QApplication>
#include <QProcessEnvironment>

namespace qm::test {

struct RecordingRunner : LocalEditingToolRunner {
    QCoro::Task<> runLocalEditingTool(LocalEditingTool tool) override {
        runs.push_back(tool);
        // Makes the body a coroutine; it does not suspend, so the tool is in runs once the call
        // returns.
        co_return;
    }
    std::vector<LocalEditingTool> runs;
};

class WindowWorld {
public:
    explicit WindowWorld(bool preview = false) {
        // Starts empty, so these three folders are set without copying anything from the real
        // environment.
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("TMPDIR"), m_dir.path() + QStringLiteral("/tmp"));
        QStringList args{QStringLiteral("quillmere")};
        if (preview) args << QStringLiteral("--preview");
        runtime = std::make_unique<AppRuntime>(args, env);
        model = models.start();
        runner = std::make_shared<RecordingRunner>();
    }

    // Contexts taken from one world share its counters, so calls from two windows add up.
    WindowContext context() {
        WindowContext c;
        c.model = model.get();
        c.runtime = runtime.get();
        c.hub = &hub;
        c.aiActivity = &activity;
        c.clock = &clock;
        c.actions.beginInitialSermonDataLoad = [this] { ++sermonLoads; };
        c.actions.refreshVantorPackFromDisk = [this] { ++packRefreshes; };
        c.actions.importVantorPack = [this](const QUrl& url) { imports.push_back(url); };
        c.actions.refreshHeaderBibleVerseTranslation = [this] { ++verseRefreshes; };
        c.actions.copyPendingAIResult = [this] { ++copies; };
        c.actions.openAccessibilitySettings = [this] { ++accessibilitySettingsOpened; };
        c.actions.localEditingToolRunner = runner;
        return c;
    }

    // Sets just the model's summary; no pack is written to disk here.
    void installPack() {
        model->setVantorPackSummary(VantorPackStore::InstalledSummary{QStringLiteral("PACK"), QStringLiteral("퀼미어 팩"),
                                                                      QDateTime::currentDateTimeUtc(), 1, 1});
    }
    void removePack() { model->setVantorPackSummary(std::nullopt); }

    // Later passes pick up events posted during earlier ones; timers not yet due are not waited
    // for.
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // Declared before model, so the model is destroyed first.
    AppModelWorld models;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppRuntime> runtime;
    NotificationHub hub;
    AIRequestActivity activity;
    FakeClock clock;
    std::shared_ptr<RecordingRunner> runner;
    int sermonLoads = 0, packRefreshes = 0, verseRefreshes = 0, copies = 0, accessibilitySettingsOpened = 0;
    std::vector<QUrl> imports;

private:
    QTemporaryDir m_dir;
};

}  // namespace qm::test
