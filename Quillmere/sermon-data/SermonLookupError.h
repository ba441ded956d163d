#pragma once
// The one error of the sermon-data layer: a Korean sentence shown to the user verbatim.
#include <QString>
#include <stdexcept>

namespace qm {

class SermonLookupError : public std::runtime_error {
public:
    explicit SermonLookupError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }
private:
    QString m_message;
};

// Thrown by the initial preparation when its caller asks it to stop.
class PreparationCancelled : public std::runtime_error {
public:
    PreparationCancelled() : std::runtime_error("sermon data preparation cancelled") {}
};

}  // namespace qm
