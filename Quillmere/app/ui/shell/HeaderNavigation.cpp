#include "app/ui/shell/HeaderNavigation.h"
#include "app/ui/components/QMPressableToggle.h"

#include "app/ui/components/QMDesign.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace qm {

HeaderNavigation::HeaderNavigation(QWidget* parent) : QWidget(parent) {
    QMDesign::identify(this, QStringLiteral("scrivel.header.navigation"), QStringLiteral("기능"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    rebuild();
}

void HeaderNavigation::setShowsCorwell(bool shows) {
    if (shows == m_showsCorwell) return;
    m_showsCorwell = shows;
    rebuild();
}

void HeaderNavigation::setSection(MainSection section) {
    m_section = section;
    if (auto* b = segment(section)) b->setChecked(true);
}

QAbstractButton* HeaderNavigation::segment(MainSection section) const {
    auto it = m_segments.find(section);
    return it == m_segments.end() ? nullptr : it->second;
}

void HeaderNavigation::rebuild() {
    for (auto& [s, b] : m_segments) {
        m_group->removeButton(b);
        delete b;
    }
    m_segments.clear();
    const auto sections = visibleMainSections(m_showsCorwell);
    for (size_t i = 0; i < sections.size(); ++i) {
        const MainSection s = sections[i];
        auto* b = new QToolButton(this);
        QMDesign::pressActsAsClick(b);   // before anything publishes the button
        b->setText(rawValue(s));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFont(QMDesign::font(QMDesign::TextStyle::body));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(28);
        QMDesign::identify(b, QStringLiteral("scrivel.header.section.%1").arg(i + 1), rawValue(s));
        m_group->addButton(b);
        m_row->addWidget(b);
        m_segments[s] = b;
        connect(b, &QToolButton::clicked, this, [this, s] {
            if (s != m_section) emit sectionPicked(s);
        });
    }
    setMinimumWidth(m_showsCorwell ? 460 : 340);
    setSection(m_section);
}

}  // namespace qm
