#include "app/ui/shell/HeaderNavigation.h"
#include "app/ui/components/QMPressableToggle.h"

#include "app/ui/components/QMDesign.h"
#include <QHBoxLayout>
#include <QToolButton>

namespace qm {

HeaderNavigation::HeaderNavigation(QWidget* parent) : QWidget(parent) {
    QMDesign::identify(this, QStringLiteral("scrivel.header.navigation"), QStringLiteral("기능"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    rebuild();
}

void HeaderNavigation::setShowsCorwell(bool shows) {
    if (shows == m_showsCorwell) return;
    m_showsCorwell = shows;
    rebuild();
}

// The segments keep one checked themselves: Qt leaves every button of a group but the last
// focused one out of the Tab order, and each section is a stop of its own.
void HeaderNavigation::setSection(MainSection section) {
    m_section = section;
    for (auto& [s, b] : m_segments) b->setChecked(s == section);
}

QAbstractButton* HeaderNavigation::segment(MainSection section) const {
    auto it = m_segments.find(section);
    return it == m_segments.end() ? nullptr : it->second;
}

void HeaderNavigation::rebuild() {
    for (auto& [s, b] : m_segments) delete b;
    m_segments.clear();
    const auto sections = visibleMainSections(m_showsCorwell);
    for (size_t i = 0; i < sections.size(); ++i) {
        const MainSection s = sections[i];
        auto* b = new QToolButton(this);
        QMDesign::pressActsAsClick(b);  // before anything publishes the button
        b->setText(rawValue(s));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFont(QMDesign::font(QMDesign::TextStyle::body));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(28);
        QMDesign::identify(b, QStringLiteral("scrivel.header.section.%1").arg(i + 1), rawValue(s));
        m_row->addWidget(b);
        m_segments[s] = b;
        connect(b, &QToolButton::clicked, this, [this, s] {
            if (s != m_section) emit sectionPicked(s);
            setSection(m_section);  // a click on the shown section leaves it checked
        });
    }
    setMinimumWidth(m_showsCorwell ? 460 : 340);
    setSection(m_section);
}

}  // namespace qm
