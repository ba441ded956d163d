/*
 * Finds the type of a stored exception by rethrowing it and picks the matching text.
 */
#include "templates/TemplateErrorText.h"

#include "foundation/FallbackText.h"
#include "foundation/FileErrorText.h"
#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/RecoverableJSONFile.h"
#include "templates/TemplateImportError.h"
#include "templates/TemplateLibraryError.h"

#include <new>

namespace qm {

// The pointer must hold an exception, as rethrowing a null one is undefined. Types without a
// handler of their own, even those not derived from std::exception, get the unknown-error text.
QString templateErrorDescription(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TemplateLibraryError& e) {
        return e.localizedDescription();
    } catch (const TemplateImportError& e) {
        return e.localizedDescription();
    } catch (const RecoverableJSONFileError& e) {
        return e.localizedDescription();
    } catch (const files::FileError& e) {
        // An errno of 0 means there is no system reason to name, so a general sentence is used.
        return e.errnoValue() ? files::koreanReason(e.errnoValue()) : QStringLiteral("파일을 처리하지 못했습니다.");
    } catch (const json::JsonDecodeError& e) {
        return TemplateLibraryError::damaged(e).localizedDescription();
    } catch (const std::bad_alloc&) {
        return outOfMemoryText();
    } catch (...) {
        return unknownErrorText();
    }
}

}  // namespace qm
