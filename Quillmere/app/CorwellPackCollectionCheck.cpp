/*
 * Decodes a pack's sermon collection and validates it without keeping the result, turning the two
 * expected failures into the import's own error type, while other exceptions pass through
 * unchanged.
 */
#include "app/CorwellPackCollectionCheck.h"

#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonLibrary.h"
#include "corwell/CorwellSermonService.h"
#include "foundation/Json.h"
#include "sermon-data/VantorPackImportError.h"

namespace qm {

void checkPackSermonCollection(const QString& packPath, const QByteArray& utf8) {
    try {
        CorwellSermonService::validate(CorwellSermonLibrary::decode(utf8));
    } catch (const json::JsonDecodeError& e) {
        throw VantorPackImportError::fromJsonDecodeError(packPath, e);
    } catch (const CorwellSermonError& e) {
        throw VantorPackImportError::passedOn(e.description());
    }
}

}  // namespace qm
