/*
 * Two notices are equal when all five fields match, ids through ccSameText.
 */
#include "CCAuxiliaryNotice.h"
#include "CCText.h"

bool CCAuxiliaryNotice::operator==(const CCAuxiliaryNotice& o) const {
    return ccSameText(id, o.id) && observance == o.observance && start == o.start && end == o.end &&
           timing == o.timing;
}
