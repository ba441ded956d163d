/*
 * Builds a section from its parts and derives the headings and excerpts from that same body.
 */
#include "doctrine/ScrivelOfficialDoctrineSection.h"

namespace qm {

ScrivelOfficialDoctrineSection ScrivelOfficialDoctrineSection::make(int id, QString title,
                                                                    std::vector<ScrivelOfficialDoctrineArticle> sources,
                                                                    QString body) {
    ScrivelOfficialDoctrineSection s;
    s.id = id;
    s.title = std::move(title);
    s.sources = std::move(sources);
    s.body = std::move(body);
    // Parse s.body, since the parameter has been moved from; the excerpts need the finished
    // headings.
    s.headings = ScrivelDoctrineHeading::parse(s.body);
    s.excerpts = ScrivelDoctrineExcerpt::parse(s.body, s.id, s.title, s.headings);
    return s;
}

}  // namespace qm
