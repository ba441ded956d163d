/*
 * Plain value types for the verse in the header: its text, the state of its loading, and a verse
 * paired with a translation. All compare by value, so a holder can tell whether an update changes
 * anything.
 */
#pragma once
// The header's verse as the model holds it.
#include "sermon-data/BibleTranslation.h"
#include <QString>
#include <variant>

namespace qm {

struct HeaderBibleVerse {
    QString reference;
    QString text;
    bool operator==(const HeaderBibleVerse&) const = default;

    // Shown until the verse has been loaded in the header translation.
    static HeaderBibleVerse builtIn() {
        return {QStringLiteral("데살로니가전서 5:16-18"),
                QStringLiteral("항상 기뻐하라\n쉬지 말고 기도하라\n범사에 감사하라")};
    }
};

class HeaderBibleLoadingState {
public:
    enum class Case { failed,
                      preparing,
                      ready };
    static HeaderBibleLoadingState failed(QString message) { return {Case::failed, std::move(message)}; }
    static HeaderBibleLoadingState preparing() { return {Case::preparing, {}}; }
    static HeaderBibleLoadingState ready() { return {Case::ready, {}}; }
    HeaderBibleLoadingState() = default;

    Case kind() const { return m_case; }
    // Empty for preparing and ready, since only failed() takes a message.
    const QString& failureMessage() const { return m_message; }
    bool operator==(const HeaderBibleLoadingState&) const = default;

private:
    // Private, so other code has to go through the named factories or the default constructor, and
    // a message cannot be attached to another case.
    HeaderBibleLoadingState(Case c, QString m) : m_case(c), m_message(std::move(m)) {}
    // A default-built state therefore equals preparing().
    Case m_case = Case::preparing;
    QString m_message;
};

struct HeaderBibleResolvedContent {
    HeaderBibleVerse verse;
    BibleTranslation translation = BibleTranslation::revisedKoreanClassic;
    bool operator==(const HeaderBibleResolvedContent&) const = default;
};

}  // namespace qm
