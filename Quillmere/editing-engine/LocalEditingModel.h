#pragma once
// What the local tool runner reads and writes of the application model. The accessors carry
// the model's own names and signatures, so the model implements this by deriving from it;
// tests implement it with plain fields.
#include "editing-engine/NumericDateFormat.h"
#include <QString>

namespace qm {

class LocalEditingModel {
public:
    virtual ~LocalEditingModel() = default;

    virtual const QString& status() const = 0;
    virtual void setStatus(const QString& value) = 0;
    virtual const bool& isBusy() const = 0;
    virtual void setIsBusy(const bool& value) = 0;
    virtual const NumericDateFormat& numericDateFormat() const = 0;
    // The report sheet of the editing-tools screen.
    virtual void setEditingReportTitle(const QString& value) = 0;
    virtual void setEditingReportBody(const QString& value) = 0;
    virtual void setShowEditingReport(const bool& value) = 0;
    // Set by the status bar's cancel during a run; cleared when a run starts.
    virtual bool isOperationCancelled() const = 0;
    virtual void setOperationCancelled(bool cancelled) = 0;
    virtual void clearActiveAIRequest() = 0;  // releases the handle without cancelling
};

}  // namespace qm
