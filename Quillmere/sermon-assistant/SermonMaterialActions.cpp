/*
 * Builds the action parts and routes quick picks to the preview.
 */
#include "sermon-assistant/SermonMaterialActions.h"

namespace qm {

// The services are moved into the context first, so the picker takes the data service from there.
SermonMaterialActions::SermonMaterialActions(SermonAssistantModel& model, SermonAssistantServices services)
    : m_context{model, std::move(services)},
      m_quickPick(model, m_context.services.dataService, [this](SermonMaterialKind kind, std::optional<QUuid> id) {
          m_preview.previewSermonMaterial(kind, id);
      }) {}

}  // namespace qm
