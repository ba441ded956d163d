#pragma once
// The header's section picker: one segment per visible section, in menu order, with the
// Corwell segment only while its tab is shown. Picking a segment only reports the choice.
#include "app/ui/shell/MainSection.h"
#include <QWidget>
#include <map>

class QAbstractButton;
class QHBoxLayout;

namespace qm {

class HeaderNavigation : public QWidget {
    Q_OBJECT
public:
    explicit HeaderNavigation(QWidget* parent = nullptr);
    void setShowsCorwell(bool shows);
    void setSection(MainSection section);
    QAbstractButton* segment(MainSection section) const;
    int segmentCount() const { return int(m_segments.size()); }

signals:
    void sectionPicked(MainSection section);

private:
    void rebuild();
    QHBoxLayout* m_row;
    std::map<MainSection, QAbstractButton*> m_segments;
    bool m_showsCorwell = false;
    MainSection m_section = MainSection::templates;
};

}  // namespace qm
