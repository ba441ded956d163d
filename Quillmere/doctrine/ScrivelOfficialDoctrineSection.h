#pragma once
// The official text's articles and its twelve parts (편) as the reader shows them.
#include "doctrine/ScrivelDoctrineExcerpt.h"
#include "doctrine/ScrivelDoctrineHeading.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace qm {

struct ScrivelOfficialDoctrineArticle {
    int64_t id = 0;     // the publisher's article number
    QString title;      // its second word is the part number
    QString sourceURL;  // as written in the file
    QString body;
    bool operator==(const ScrivelOfficialDoctrineArticle&) const = default;
};

struct ScrivelOfficialDoctrineSection {
    int id = 0;     // 1 to 12; a memo keyword collection has a negative id
    QString title;  // "제3편 조직과 행정법"
    std::vector<ScrivelOfficialDoctrineArticle> sources;
    QString body;  // the sources' bodies joined with "\n\n"
    std::vector<ScrivelDoctrineHeading> headings;
    std::vector<ScrivelDoctrineExcerpt> excerpts;

    // A section over a body, with its headings and excerpts parsed.
    static ScrivelOfficialDoctrineSection make(int id, QString title, std::vector<ScrivelOfficialDoctrineArticle> sources,
                                               QString body);
};

}  // namespace qm
