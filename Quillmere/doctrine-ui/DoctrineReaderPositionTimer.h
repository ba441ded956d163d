#pragma once
// The pending reading-position write: cancelled by a newer report or by a change of content.
// `finished` settles when the wait ends or is cancelled, so nobody waits on a dropped timer.
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "doctrine-ui/DoctrineOneShot.h"

namespace doctrine {

struct DoctrineDisciplineModel::ReaderPositionTimer {
    qm::CancellationToken token;
    std::shared_ptr<DoctrineOneShot> finished = std::make_shared<DoctrineOneShot>();

    void cancel() {
        token.cancel();
        finished->settle(false);
    }
};

}  // namespace doctrine
