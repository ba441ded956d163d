#pragma once
// The errors of the Corwell collection, each with its Korean description.
#include <QString>
#include <stdexcept>

namespace qm {

class CorwellSermonError : public std::runtime_error {
public:
    enum class Kind { invalidResource, missingResource, unreadableResource, unavailable, emptySearch, missingSelection };

    static CorwellSermonError invalidResource(QString detail) { return {Kind::invalidResource, std::move(detail)}; }
    static CorwellSermonError of(Kind kind) { return {kind, {}}; }

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    QString description() const;
    bool operator==(const CorwellSermonError& o) const { return m_kind == o.m_kind && m_detail == o.m_detail; }

private:
    CorwellSermonError(Kind kind, QString detail);
    Kind m_kind;
    QString m_detail;
};

}  // namespace qm
