/*
 * Cuts a part's body at the headings that start an excerpt, labels each piece with its chapter and
 * section, and tells whether a keyword occurs in a piece or its label. The cuts use the headings'
 * offsets, so the headings must come from the same body and be in text order. Text before the
 * first starting heading belongs to no excerpt.
 */
#include "doctrine/ScrivelDoctrineExcerpt.h"

#include "doctrine/DoctrineTextLines.h"

#include <QLocale>

namespace qm {
namespace {

// Chapters and sections start one, and so do articles and numbered groups. Another numbered item,
// such as "1. " inside an article, stays in the excerpt around it.
bool startsExcerpt(const ScrivelDoctrineHeading& h) {
    if (h.level == 1 || h.level == 2) return true;
    if (h.level != 3) return false;
    return h.isNumberedGroup || h.title.startsWith(u'【') || h.title.startsWith(u'제');
}

// lowerTerm must already be lowered in the same locale; only the haystack is lowered here.
bool containsFolded(const QString& haystack, const QString& lowerTerm, const QByteArray& locale) {
    if (haystack.isEmpty()) return false;
    return text::canonicalFind(text::toLowerFull(haystack, locale.constData()), lowerTerm).has_value();
}

}  // namespace

QString ScrivelDoctrineExcerpt::id() const {
    // The location is the untrimmed start: section 3 at offset 120 gives "3-120".
    return QString::number(sectionID) + u'-' + QString::number(range.location);
}

const QStringList& ScrivelDoctrineExcerpt::officeTerms() {
    static const QStringList terms{QStringLiteral(u"직분"), QStringLiteral(u"집사"), QStringLiteral(u"권사"),
                                   QStringLiteral(u"장로"), QStringLiteral(u"목사"), QStringLiteral(u"전도사")};
    return terms;
}

std::vector<ScrivelDoctrineExcerpt> ScrivelDoctrineExcerpt::parse(const QString& body, int sectionID,
                                                                  const QString& sectionTitle,
                                                                  const std::vector<ScrivelDoctrineHeading>& headings) {
    // Points into headings, which stays unchanged during the call.
    std::vector<const ScrivelDoctrineHeading*> kept;
    for (const auto& h : headings)
        if (startsExcerpt(h)) kept.push_back(&h);

    std::vector<ScrivelDoctrineExcerpt> out;
    // Context: the last chapter and section at or before each start; headings are in
    // text order, so one forward walk finds them.
    const ScrivelDoctrineHeading* chapter = nullptr;
    const ScrivelDoctrineHeading* section = nullptr;
    size_t next = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        const qsizetype start = kept[k]->range.location;
        // The last piece runs to the body's end: starts at 0 and 40 in a body of 100 units give
        // lengths 40 and 60.
        const qsizetype end = k + 1 < kept.size() ? kept[k + 1]->range.location : body.size();
        // A start past the body's end would give a negative length; it becomes 0 and the piece is
        // skipped as empty.
        const text::Utf16Range range{start, std::max<qsizetype>(0, end - start)};
        QString trimmed = doctrine_text::trimWhitespaceAndNewlines(QStringView(body).mid(range.location, range.length));
        if (trimmed.isEmpty()) continue;

        for (; next < headings.size() && headings[next].range.location <= start; ++next) {
            if (headings[next].level == 1) chapter = &headings[next];
            else if (headings[next].level == 2) section = &headings[next];
        }
        // A section that lies before the current chapter belongs to an earlier one. With a section
        // at 300 and a chapter at 500, an excerpt at 500 is labelled with the chapter alone.
        const bool sectionCounts = section && (!chapter || section->range.location >= chapter->range.location);
        QString context;
        if (chapter) context = chapter->title;
        if (sectionCounts) context = context.isEmpty() ? section->title : context + QStringLiteral(u" · ") + section->title;

        out.push_back({sectionID, sectionTitle, kept[k]->title, std::move(context), std::move(trimmed), range});
    }
    return out;
}

bool ScrivelDoctrineExcerpt::relates(const QString& keyword) const {
    return relates(keyword, QLocale().name());
}

bool ScrivelDoctrineExcerpt::relates(const QString& keyword, const QString& localeName) const {
    const QByteArray locale = localeName.toLatin1();
    const QStringList terms = keyword == QStringLiteral(u"직분") ? officeTerms() : QStringList{keyword};
    for (const QString& term : terms) {
        // An empty keyword therefore relates to no excerpt.
        if (term.isEmpty()) continue;
        const QString lowerTerm = text::toLowerFull(term, locale.constData());
        if (containsFolded(body, lowerTerm, locale) || containsFolded(context, lowerTerm, locale)) return true;
    }
    return false;
}

}  // namespace qm
