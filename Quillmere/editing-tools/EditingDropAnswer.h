#pragma once
// What a workspace drop target answers to a drag over it: move when the drag offers it,
// else copy, and nothing (the event goes on to the list around it) when the target does not
// take part, the drag comes from another program, lacks the private type or offers neither.
#include <Qt>
#include <optional>

namespace qm {

std::optional<Qt::DropAction> editingDropAnswer(bool targetAccepts, bool fromThisProcess, bool carriesPrivateType,
                                                Qt::DropActions offered);

}  // namespace qm
