#pragma once
// The heading bar of the reading pane as data: up to four rows (장, 절, 항목 and, in part
// 11 only, 구분), what each row highlights, and what a press changes. The reader makes a
// new model for every part it shows, so the choices start empty.
#include "doctrine/ScrivelDoctrineHeading.h"

#include <QString>
#include <optional>
#include <vector>

namespace qm {

struct ScrivelOfficialDoctrineSection;

class ScrivelDoctrineNavigationModel {
public:
    enum class RowKind { chapters,
                         sections,
                         items,
                         divisions };
    struct Row {
        RowKind kind;
        QString label;  // "장", "절", "항목", "구분"
        std::vector<ScrivelDoctrineHeading> headings;
        std::optional<qsizetype> highlighted;  // a heading id
    };

    ScrivelDoctrineNavigationModel() = default;
    ScrivelDoctrineNavigationModel(int sectionID, std::vector<ScrivelDoctrineHeading> headings);
    explicit ScrivelDoctrineNavigationModel(const ScrivelOfficialDoctrineSection& section);

    // The rows that have headings, top to bottom.
    std::vector<Row> rows() const;
    // A button press: records the choice the row keeps and returns the heading to scroll to.
    const ScrivelDoctrineHeading& press(RowKind row, const ScrivelDoctrineHeading& heading);

    std::optional<qsizetype> chapterID() const { return m_chapterID; }
    std::optional<qsizetype> subsectionID() const { return m_subsectionID; }
    std::optional<qsizetype> itemID() const { return m_itemID; }
    int sectionID() const { return m_sectionID; }
    bool hasHeadings() const { return !m_headings.empty(); }

    static QString label(RowKind kind);
    // Part 11 lists its numbered groups ("3. ...") as items and the 【...】 headings as divisions.
    static constexpr int specialLawPart = 11;

private:
    int m_sectionID = 0;
    std::vector<ScrivelDoctrineHeading> m_headings;
    std::optional<qsizetype> m_chapterID, m_subsectionID, m_itemID;
};

}  // namespace qm
