#pragma once
// The stretch of a part's text from one structural heading to the next, labelled with
// the chapter and section it lies in; memo keyword collections are made of these.
#include "doctrine/ScrivelDoctrineHeading.h"

#include <QString>
#include <vector>

namespace qm {

struct ScrivelDoctrineExcerpt {
    int sectionID = 0;
    QString sectionTitle;
    QString title;           // the starting heading's title
    QString context;         // "chapter · section", one of them, or empty
    QString body;            // the stretch without white space at either end
    text::Utf16Range range;  // the untrimmed stretch in the part's body

    // "<sectionID>-<location>".
    QString id() const;
    bool operator==(const ScrivelDoctrineExcerpt&) const = default;

    // The excerpts of one section, cut at the headings parse() found in its body.
    static std::vector<ScrivelDoctrineExcerpt> parse(const QString& body, int sectionID, const QString& sectionTitle,
                                                     const std::vector<ScrivelDoctrineHeading>& headings);

    // Whether the excerpt concerns the keyword: its body, else its context, contains the
    // keyword case-insensitively in the user's locale. Only "직분" itself stands for the
    // six office terms.
    bool relates(const QString& keyword) const;
    bool relates(const QString& keyword, const QString& localeName) const;

    static const QStringList& officeTerms();
};

}  // namespace qm
