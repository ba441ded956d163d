#pragma once
// A Bible text provider's answer: the passage text, or why there is none.
#include <QString>

class CCBibleLookupResult {
public:
    enum class Case {
        available,    // text, translationName
        preparing,    // message: the provider's Bible data is still loading
        unavailable,  // message: the provider cannot give this passage
        failed,       // message: looking it up failed
    };

    static CCBibleLookupResult available(QString text, QString translationName) {
        return {Case::available, std::move(text), std::move(translationName), {}};
    }
    static CCBibleLookupResult preparing(QString message) { return {Case::preparing, {}, {}, std::move(message)}; }
    static CCBibleLookupResult unavailable(QString message) { return {Case::unavailable, {}, {}, std::move(message)}; }
    static CCBibleLookupResult failed(QString message) { return {Case::failed, {}, {}, std::move(message)}; }

    Case kind() const { return m_case; }
    const QString& text() const { return m_text; }                        // available only
    const QString& translationName() const { return m_translationName; }  // available only
    const QString& message() const { return m_message; }                  // the other three

    bool operator==(const CCBibleLookupResult&) const = default;

private:
    CCBibleLookupResult(Case c, QString text, QString translationName, QString message)
        : m_case(c), m_text(std::move(text)), m_translationName(std::move(translationName)), m_message(std::move(message)) {}
    Case m_case;
    QString m_text;
    QString m_translationName;
    QString m_message;
};
