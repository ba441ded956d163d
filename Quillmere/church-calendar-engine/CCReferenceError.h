#pragma once
// Why a reading notation could not be parsed. It carries no user-facing message: callers
// say what went wrong in their own words.
#include <QString>
#include <exception>
#include <string>

class CCReferenceError : public std::exception {
public:
    enum class Case {
        invalidNotation,  // text: the whole notation, exactly as passed
        unknownBook,      // text: the book name as the failing alternative writes it
    };

    static CCReferenceError invalidNotation(QString notation) { return {Case::invalidNotation, std::move(notation)}; }
    static CCReferenceError unknownBook(QString book) { return {Case::unknownBook, std::move(book)}; }

    Case kind() const { return m_case; }
    const QString& text() const { return m_text; }
    bool operator==(const CCReferenceError& o) const { return m_case == o.m_case && m_text == o.m_text; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    CCReferenceError(Case c, QString text)
        : m_case(c),
          m_text(std::move(text)),
          m_what((c == Case::invalidNotation ? "invalid notation: " : "unknown book: ") + m_text.toStdString()) {}
    Case m_case;
    QString m_text;
    std::string m_what;
};
