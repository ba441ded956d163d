#include "editing-engine/EditingToolStore.h"

namespace qm {

EditingToolLayout EditingToolStore::loadLayout() const {
    return EditingToolLayout::standard();
}

}  // namespace qm
