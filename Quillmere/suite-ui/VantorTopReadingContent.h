/*
 * Carries a passage and its captions from a producer to the views. The constructor moves its
 * arguments into private members, and const getters hand them out; the string getters return
 * references, which are valid only as long as the object lives.
 */
#pragma once
// The passage a top reading slot shows, with its captions and what its producer offers.
// Immutable; equal when all ten fields are equal.
#include <QString>
#include <optional>

class VantorTopReadingContent {
public:
    // Nothing is checked or normalised, so blank text and empty captions are kept. The first four
    // parameters are all strings, so swapping two of them still compiles.
    VantorTopReadingContent(QString translationID, QString title, QString previewID, QString fullReadingID,
                            bool canChooseAnother, bool canOpenFullReading, QString previewText,
                            std::optional<QString> reference, std::optional<QString> translationName, double readingSize)
        : m_translationID(std::move(translationID)),
          m_title(std::move(title)),
          m_previewID(std::move(previewID)),
          m_fullReadingID(std::move(fullReadingID)),
          m_canChooseAnother(canChooseAnother),
          m_canOpenFullReading(canOpenFullReading),
          m_previewText(std::move(previewText)),
          m_reference(std::move(reference)),
          m_translationName(std::move(translationName)),
          m_readingSize(readingSize) {}

    const QString& translationID() const { return m_translationID; }
    const QString& title() const { return m_title; }
    const QString& previewID() const { return m_previewID; }          // never interpreted here
    const QString& fullReadingID() const { return m_fullReadingID; }  // never interpreted here
    // Only the producer's half of the answer: the action policy also requires a preview text that
    // is not blank.
    bool canChooseAnother() const { return m_canChooseAnother; }
    bool canOpenFullReading() const { return m_canOpenFullReading; }
    const QString& previewText() const { return m_previewText; }  // exactly as produced
    // Absent and empty differ: the full view gives an empty caption its own line, while the
    // compact view skips it.
    const std::optional<QString>& reference() const { return m_reference; }
    const std::optional<QString>& translationName() const { return m_translationName; }
    double readingSize() const { return m_readingSize; }

    bool operator==(const VantorTopReadingContent&) const = default;

private:
    QString m_translationID;
    QString m_title;
    QString m_previewID;
    QString m_fullReadingID;
    bool m_canChooseAnother;
    bool m_canOpenFullReading;
    QString m_previewText;
    std::optional<QString> m_reference;
    std::optional<QString> m_translationName;
    double m_readingSize;
};
