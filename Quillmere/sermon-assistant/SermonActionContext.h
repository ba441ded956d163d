#pragma once
// What every sermon action works with: the model, the services, and the few rules they
// share (the user's text of a failure, ending a timing measurement, the data service).
#include "sermon-assistant/SermonAssistantModel.h"
#include "sermon-assistant/SermonAssistantServices.h"
#include <exception>

namespace qm {

struct SermonActionContext {
    SermonAssistantModel& model;
    SermonAssistantServices services;

    // The data service, or SermonLookupError with the reason it could not be made.
    SermonDataService& requireService() const;
    // Ends a timing measurement (a null id is none).
    void finishTiming(const QUuid& id, const QString& outcome) const;
    // The user's message of any failure.
    static QString errorText(const std::exception_ptr& error);
};

}  // namespace qm
