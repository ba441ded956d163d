/*
 * Checks the three conditions first, then the offered actions in order of preference; move and
 * copy together give move, link alone gives no answer.
 */
#include "editing-tools/EditingDropAnswer.h"

namespace qm {

std::optional<Qt::DropAction> editingDropAnswer(bool targetAccepts, bool fromThisProcess, bool carriesPrivateType,
                                                Qt::DropActions offered) {
    if (!targetAccepts || !fromThisProcess || !carriesPrivateType) return std::nullopt;
    if (offered.testFlag(Qt::MoveAction)) return Qt::MoveAction;
    if (offered.testFlag(Qt::CopyAction)) return Qt::CopyAction;
    return std::nullopt;
}

}  // namespace qm
