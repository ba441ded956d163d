#pragma once
// The sermon settings' actions, one object held by the model: the personal default style
// (save, restore, reset the spacing), the template chosen per material kind and the tool
// folders shown beside the materials. Each assignment is written through by the model.
#include "app/AppModelTypes.h"

#include <QUuid>

namespace qm {

class AppModel;

class SermonSettingsActions {
public:
    explicit SermonSettingsActions(AppModel& model) : m_model(model) {}

    void saveCurrentSermonDefaultStyle();
    void restoreSavedSermonDefaultStyle();
    void resetSermonDefaultSpacing();
    void selectSermonTemplate(OptionalUuid id, SermonMaterialKind kind);
    // Folders not in the tool layout change nothing.
    void setEditingFolderShownInPreparation(const QUuid& id, bool shown);

private:
    AppModel& m_model;
};

}  // namespace qm
