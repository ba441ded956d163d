/*
 * Turns a caught failure of the AI path into the Korean sentence a user sees. The exception
 * pointer is rethrown and the first matching handler picks the text: failures with their own
 * description supply it, the others get a fixed sentence or a shared one.
 */
#include "ai/AIFailureDescription.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestCancelled.h"
#include "ai/KeychainError.h"
#include "ai/OpenAIFailure.h"
#include "foundation/FallbackText.h"
#include "foundation/FileErrorText.h"
#include "foundation/Files.h"

#include <new>

namespace qm {

QString aiFailureDescription(const std::exception_ptr& error) {
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined and does not
        // reach the catch-all.
        std::rethrow_exception(error);
    } catch (const AIConnectionFailure& e) {
        return e.errorDescription();
    } catch (const OpenAIFailure& e) {
        return e.errorDescription();
    } catch (const KeychainError& e) {
        return e.errorDescription();
    } catch (const AIRequestCancelled&) {
        return QStringLiteral("요청을 취소했습니다.");
    } catch (const files::FileError& e) {
        // The Codex program's private folders could not be made or read.
        return e.errnoValue() ? files::koreanReason(e.errnoValue()) : QStringLiteral("파일을 처리하지 못했습니다.");
    } catch (const std::bad_alloc&) {
        return outOfMemoryText();
    } catch (...) {
        return unknownErrorText();
    }
}

}  // namespace qm
