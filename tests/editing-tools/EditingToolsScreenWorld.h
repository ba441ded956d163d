#pragma once
// One editing-tools screen offscreen over a model of its own: a layout of three folders, a
// usage store and a pasteboard in memory, and defaults whose disk writes can be made to fail.
#include "AppModelWorld.h"
#include "app/ui/editing-tools/EditingToolsView.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/MemoryPasteboard.h"
#include "templates/LibraryUsageStore.h"
#include <QApplication>

namespace qm::test {

inline QString u8(const char* utf8) { return QString::fromUtf8(utf8); }

inline const QUuid kFolderA("{0000000a-0000-4000-8000-00000000000a}");
inline const QUuid kFolderB("{0000000b-0000-4000-8000-00000000000b}");
inline const QUuid kFolderC("{0000000c-0000-4000-8000-00000000000c}");

// A: three local tools and two AI tools; B: one local and one AI tool; C: empty. The rest of
// the catalogue is left out, so counts stay small.
inline EditingToolLayout editingThreeFolders() {
    using L = LocalEditingTool;
    using A = AIToolKind;
    EditingToolLayout layout;
    layout.folders = {
        {kFolderA, u8("설교 다듬기"), u8("folder"), {L::collapseSpaces, L::trimLines, L::joinLines}, {A::polish, A::titles}},
        {kFolderB, u8("번역과 요청"), u8("text.bubble"), {L::sortLines}, {A::translate}},
        {kFolderC, u8("빈 폴더"), u8("folder"), {}, {}},
    };
    return layout;
}

struct EditingScreenWorld {
    EditingScreenWorld() : world(*defaults, dir.path() + QStringLiteral("/support")) {
        AppServices s = world.services();
        s.libraryUsageStore = usage;
        s.pasteboard = pasteboard;
        model = std::make_unique<AppModel>(s);
        model->setEditingToolLayout(editingThreeFolders());
    }
    ~EditingScreenWorld() {
        view.reset();
        QApplication::processEvents();
    }
    EditingToolsView& open(std::optional<QUuid> preparationFolderID = std::nullopt) {
        view = std::make_unique<EditingToolsView>(
            *model, clock, [this] { return pointer; }, preparationFolderID);
        view->resize(1000, 700);
        view->show();
        return *view;
    }
    EditingToolsWorkspace& workspace() { return view->workspace(); }

    std::shared_ptr<MemoryUserDefaultsFaults> faults = std::make_shared<MemoryUserDefaultsFaults>();
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults(QStringLiteral("editing-screen"), faults);
    QTemporaryDir dir;
    AppModelWorld world;
    std::unique_ptr<UserDefaults> usageDefaults = makeMemoryUserDefaults(QStringLiteral("usage"));
    std::shared_ptr<LibraryUsageStore> usage = LibraryUsageStore::overDefaults(*usageDefaults);
    std::shared_ptr<MemoryPasteboard> pasteboard = std::make_shared<MemoryPasteboard>();
    std::unique_ptr<AppModel> model;
    FakeClock clock;
    QPoint pointer{-1000, -1000};
    std::unique_ptr<EditingToolsView> view;
};

}  // namespace qm::test
