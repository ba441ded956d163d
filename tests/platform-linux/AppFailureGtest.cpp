/*
 * Records a reported message as a GoogleTest failure.
 */
#include "AppUnderTest.h"
#include <gtest/gtest.h>

namespace qm::test {

void reportAppFailure(const QString& message) {
    // Non-fatal, so the caller carries on afterwards.
    ADD_FAILURE() << message.toStdString();
}

}  // namespace qm::test
