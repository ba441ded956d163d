#pragma once
// The state of a top reading slot: nothing to show and why, a passage, a failure that may be
// retried, or still preparing. Equal when the case and the payload are equal.
#include "suite-ui/VantorTopReadingContent.h"
#include <variant>

class VantorTopReadingSnapshot {
public:
    enum class Case { unavailable,
                      ready,
                      failed,
                      preparing };

    static VantorTopReadingSnapshot unavailable(QString reason) { return VantorTopReadingSnapshot(Unavailable{std::move(reason)}); }
    static VantorTopReadingSnapshot ready(VantorTopReadingContent content) { return VantorTopReadingSnapshot(std::move(content)); }
    static VantorTopReadingSnapshot failed(QString message) { return VantorTopReadingSnapshot(Failed{std::move(message)}); }
    static VantorTopReadingSnapshot preparing() { return VantorTopReadingSnapshot(Preparing{}); }

    Case kind() const { return Case(m_value.index()); }
    // The reason (unavailable) or the message (failed); empty otherwise.
    QString text() const;
    // The content of a ready snapshot, else null.
    const VantorTopReadingContent* content() const { return std::get_if<VantorTopReadingContent>(&m_value); }

    bool operator==(const VantorTopReadingSnapshot&) const = default;

private:
    struct Unavailable {
        QString reason;
        bool operator==(const Unavailable&) const = default;
    };
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
    };
    struct Preparing {
        bool operator==(const Preparing&) const = default;
    };
    using Value = std::variant<Unavailable, VantorTopReadingContent, Failed, Preparing>;
    explicit VantorTopReadingSnapshot(Value v) : m_value(std::move(v)) {}
    Value m_value;
};
