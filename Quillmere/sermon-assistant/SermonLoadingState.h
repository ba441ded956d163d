/*
 * Holds one of five load states in a variant, so data such as the progress or the failure message
 * exists only while its own state is current. Callers build a value through the static factories,
 * query it with is or as, and compare whole values with ==.
 */
#pragma once
// Where the initial load of the sermon materials stands, with its status line.
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <variant>

namespace qm {

class SermonLoadingState {
public:
    struct Loading {
        QUuid id;
        double progress = 0;
        bool operator==(const Loading&) const = default;
    };
    struct Ready {
        QStringList unavailableResources;
        bool operator==(const Ready&) const = default;
    };
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };

    // Idle is set explicitly because a default-built variant would start as its first alternative,
    // Loading.
    SermonLoadingState() : m_value(Idle{}) {}
    static SermonLoadingState loading(QUuid id, double progress = 0) { return SermonLoadingState(Loading{id, progress}); }
    static SermonLoadingState ready(QStringList unavailable = {}) { return SermonLoadingState(Ready{std::move(unavailable)}); }
    static SermonLoadingState failed(QString message) { return SermonLoadingState(Failed{std::move(message)}); }
    static SermonLoadingState idle() { return SermonLoadingState(Idle{}); }
    static SermonLoadingState cancelled() { return SermonLoadingState(Cancelled{}); }

    template <class Case> bool is() const { return std::holds_alternative<Case>(m_value); }
    // Gives null when another case is current. The pointer refers into this object, so it must not
    // be used after the state is reassigned or destroyed.
    template <class Case> const Case* as() const { return std::get_if<Case>(&m_value); }

    // The line shown to the user, or none for idle and a complete ready.
    std::optional<QString> statusMessage() const;

    bool operator==(const SermonLoadingState&) const = default;

private:
    using Value = std::variant<Loading, Ready, Failed, Idle, Cancelled>;
    explicit SermonLoadingState(Value v) : m_value(std::move(v)) {}
    Value m_value;
};

}  // namespace qm
