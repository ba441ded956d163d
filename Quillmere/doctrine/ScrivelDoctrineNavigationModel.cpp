/*
 * Turns a flat heading list and the stored choices into the rows of a bar. rows() works from the
 * outermost level inwards on each call, because what a row lists depends on the choice made above
 * it. press() only stores ids, so its effect shows at the next rows() call. No derived row is kept
 * between calls.
 */
#include "doctrine/ScrivelDoctrineNavigationModel.h"

#include "doctrine/ScrivelOfficialDoctrineSection.h"
#include "foundation/Regex.h"

namespace qm {
namespace {

using Headings = std::vector<ScrivelDoctrineHeading>;

// An id that is unset or not in the list falls back to the first heading, so a row with headings
// has a current one. The pointer leads into the list and is valid only while that list lives; null
// means the list is empty.
const ScrivelDoctrineHeading* chosen(const Headings& list, std::optional<qsizetype> id) {
    if (id)
        for (const auto& h : list)
            if (h.id() == *id) return &h;
    return list.empty() ? nullptr : &list.front();
}

// White space must follow the point: "3. x" matches, "3.x" does not.
const text::Regex& groupItemPattern() {
    static const text::Regex r(QStringLiteral("^\\d+\\.\\s+"));
    return r;
}

}  // namespace

ScrivelDoctrineNavigationModel::ScrivelDoctrineNavigationModel(int sectionID, std::vector<ScrivelDoctrineHeading> headings)
    : m_sectionID(sectionID), m_headings(std::move(headings)) {}

ScrivelDoctrineNavigationModel::ScrivelDoctrineNavigationModel(const ScrivelOfficialDoctrineSection& section)
    : ScrivelDoctrineNavigationModel(section.id, section.headings) {}

QString ScrivelDoctrineNavigationModel::label(RowKind kind) {
    switch (kind) {
    case RowKind::chapters: return QStringLiteral(u"장");
    case RowKind::sections: return QStringLiteral(u"절");
    case RowKind::items: return QStringLiteral(u"항목");
    case RowKind::divisions: return QStringLiteral(u"구분");
    }
    return {};
}

std::vector<ScrivelDoctrineNavigationModel::Row> ScrivelDoctrineNavigationModel::rows() const {
    const Headings chapters = ScrivelDoctrineHeading::children(nullptr, 1, m_headings);
    const ScrivelDoctrineHeading* chapter = chosen(chapters, m_chapterID);
    const Headings sections = ScrivelDoctrineHeading::children(chapter, 2, m_headings);
    const ScrivelDoctrineHeading* section = chosen(sections, m_subsectionID);

    const bool specialLaws = m_sectionID == specialLawPart;
    Headings items;
    if (specialLaws) {
        for (const auto& h : m_headings)
            if (h.isNumberedGroup && groupItemPattern().firstMatch(h.title)) items.push_back(h);
    } else {
        // A chapter without sections is itself the parent of the items.
        items = ScrivelDoctrineHeading::children(section ? section : chapter, 3, m_headings);
    }
    const ScrivelDoctrineHeading* item = chosen(items, m_itemID);

    Headings divisions;
    if (specialLaws) {
        // A division belongs to the item it follows: with items at ids 4, 9 and 15 and 9 chosen,
        // ids 10 to 14 qualify. After the last item the range has no upper end; with no items at
        // all, -1 lets it start at id 0.
        const qsizetype after = item ? item->id() : -1;
        std::optional<qsizetype> end;
        if (item)
            for (const auto& h : items)
                if (h.id() > item->id()) {
                    end = h.id();
                    break;
                }
        for (const auto& h : m_headings)
            if (h.title.startsWith(u'【') && h.id() > after && (!end || h.id() < *end)) divisions.push_back(h);
    }

    std::vector<Row> out;
    const auto add = [&](RowKind kind, Headings list, std::optional<qsizetype> highlighted) {
        if (!list.empty()) out.push_back({kind, label(kind), std::move(list), highlighted});
    };
    add(RowKind::chapters, chapters, chapter ? std::optional(chapter->id()) : std::nullopt);
    add(RowKind::sections, sections, section ? std::optional(section->id()) : std::nullopt);
    add(RowKind::items, std::move(items), m_itemID);  // highlighted only once pressed
    add(RowKind::divisions, std::move(divisions), std::nullopt);
    return out;
}

const ScrivelDoctrineHeading& ScrivelDoctrineNavigationModel::press(RowKind row, const ScrivelDoctrineHeading& heading) {
    switch (row) {
    case RowKind::chapters:
        m_chapterID = heading.id();
        // The old section belongs to the chapter just left; once it is cleared, chosen() falls
        // back to the new chapter's first section.
        m_subsectionID.reset();
        break;
    case RowKind::sections: m_subsectionID = heading.id(); break;
    case RowKind::items: m_itemID = heading.id(); break;
    case RowKind::divisions: break;
    }
    return heading;
}

}  // namespace qm
