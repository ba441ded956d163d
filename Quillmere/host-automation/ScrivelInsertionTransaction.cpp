/*
 * Recovers the type of a caught exception by rethrowing it, so that commit can report a failure as
 * text instead of throwing.
 */
#include "host-automation/ScrivelInsertionTransaction.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

QString insertionFailureMessage(std::exception_ptr error)
{
    // error must not be null, as rethrowing a null pointer is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const ScrivelInsertionFailure& failure) {
        return failure.message();
    } catch (const AutomationFailure& failure) {
        return failure.message();
    } catch (const RichPasteboardPayload::DecodeError& failure) {
        return failure.message();
    } catch (const OperationCancelled&) {
        return OperationCancelled::message();
    } catch (...) {
        return QStringLiteral("스크리벨 작업 중 알 수 없는 문제가 생겨 중단했습니다.");
    }
}

}  // namespace qm
