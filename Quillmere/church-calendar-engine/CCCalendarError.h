#pragma once
// Why a calendar engine could not be built. Data rule messages are English (they name the
// broken rule for a maintainer, not for the user).
#include <QString>
#include <exception>
#include <string>

class CCCalendarError : public std::exception {
public:
    enum class Case {
        invalidData,        // message: the rule the decoded data breaks
        resourceMissing,    // one of the library's two built-in files is not there
        unsupportedSchema,  // schemaVersion is not 1
        corruptResource,    // the integrity record does not vouch for the calendar bytes
    };

    static CCCalendarError invalidData(QString message) { return {Case::invalidData, std::move(message)}; }
    static CCCalendarError resourceMissing() { return {Case::resourceMissing, {}}; }
    static CCCalendarError unsupportedSchema() { return {Case::unsupportedSchema, {}}; }
    static CCCalendarError corruptResource() { return {Case::corruptResource, {}}; }

    Case kind() const { return m_case; }
    const QString& message() const { return m_message; }  // empty except for invalidData
    bool operator==(const CCCalendarError& o) const {
        return m_case == o.m_case && (m_case != Case::invalidData || m_message == o.m_message);
    }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    CCCalendarError(Case c, QString message);
    Case m_case;
    QString m_message;
    std::string m_what;
};
