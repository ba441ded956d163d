/*
 * Small helpers shared by the sermon actions, turning a missing data service or a caught exception
 * into text for the user.
 */
#include "sermon-assistant/SermonActionContext.h"

#include "foundation/FallbackText.h"
#include "sermon-data/SermonLookupError.h"

namespace qm {

SermonDataService& SermonActionContext::requireService() const {
    if (!services.dataService) throw SermonLookupError(services.creationError);
    return *services.dataService;
}

void SermonActionContext::finishTiming(const QUuid& id, const QString& outcome) const {
    if (services.finishTiming && !id.isNull()) services.finishTiming(id, outcome);
}

QString SermonActionContext::errorText(const std::exception_ptr& error) {
    // Rethrown so the catch clauses can sort it by type; the pointer must not be null.
    // SermonLookupError comes first to use its own message().
    try {
        std::rethrow_exception(error);
    } catch (const SermonLookupError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return unknownErrorText();
    }
}

}  // namespace qm
