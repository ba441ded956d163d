#pragma once
// What the sermon-materials screen calls besides the model's published state: the
// quick-pick model and the model's sermon actions. An action left empty does nothing
// (and a button that needs it stays disabled), so the screen can be built before every
// action exists.
#include "app/ui/sermon/SermonScreenTiming.h"
#include "sermon-data/BibleTranslation.h"
#include "sermon-data/SermonMaterialKind.h"
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qm {

class SermonQuickPick;

struct SermonScreenActions {
    std::shared_ptr<SermonQuickPick> quickPick;
    std::function<void(SermonMaterialKind, std::optional<QUuid>)> previewSermonMaterial;
    std::function<void(SermonMaterialKind)> insertSermonMaterial;  // starts its own task
    std::function<bool(SermonMaterialKind)> isSermonMaterialReady;
    std::function<void()> copySermonPreview;
    std::function<void()> copyHymnImagePreview;
    std::function<void()> insertHymnImage;  // starts its own task
    std::function<void()> dismissSermonPreview;
    std::function<void(BibleTranslation)> selectBibleTranslation;
    std::function<void(std::optional<QUuid>, SermonMaterialKind)> selectSermonTemplate;
    std::function<void()> beginInitialSermonDataLoad;
    std::function<void()> cancelInitialSermonDataLoad;
    // Opens a web page with the desktop's handler; false when none took it.
    std::function<bool(const QUrl&)> openURL;
    // Opens the one Corwell preview window, or brings it forward.
    std::function<void()> openCorwellPreview;
    // The editing-tools screen restricted to one preparation folder, made afresh for each
    // folder the user opens. Empty: a folder shows a notice instead.
    std::function<QWidget*(const QUuid& folderID, QWidget* parent)> makeEditingToolsScreen;
    // Interface timing: previews begun at the user's event, probes' reports, focus loss.
    SermonScreenTiming timing = SermonScreenTiming::sharedRecorder();
};

}  // namespace qm
