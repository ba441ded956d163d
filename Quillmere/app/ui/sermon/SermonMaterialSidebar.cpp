/*
 * Draws the sidebar's tabs and folder group and marks which one is selected. The constructor lays
 * out a fixed caption above a scrolling column that starts with nothing but a trailing stretch,
 * and refresh puts every row in front of it. A click only emits a signal; the highlight is set by
 * refresh from the selection passed in. Each refresh compares a text key of kinds and folders with
 * the last one, rebuilds the rows if it differs, and then restyles whatever rows exist.
 */
#include "app/ui/sermon/SermonMaterialSidebar.h"
#include "app/ui/components/QMPressableToggle.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/PreparationEditingFolderGroup.h"
#include "app/ui/sermon/SermonAssistantView.h"
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

QString kindIcon(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("book.closed");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("person.2");
    case SermonMaterialKind::hymn: return QStringLiteral("music.note.list");
    case SermonMaterialKind::corwell: return QStringLiteral("text.book.closed");
    }
    return {};
}

// These names go into refresh's change key and each tab's identifier, so two kinds must not share
// one. A value outside the enumerators gives a null string.
QString kindCaseName(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return QStringLiteral("bible");
    case SermonMaterialKind::responsiveReading: return QStringLiteral("responsiveReading");
    case SermonMaterialKind::hymn: return QStringLiteral("hymn");
    case SermonMaterialKind::corwell: return QStringLiteral("corwell");
    }
    return {};
}

// A sidebar row: the whole rounded rectangle takes the click; tinted when selected.
class SidebarTab : public QPushButton {
public:
    SidebarTab(const QString& title, const QString& icon, QWidget* parent = nullptr) : QPushButton(parent) {
        QMDesign::pressActsAsClick(this);  // before anything publishes the button
        setText(title);
        setIcon(symbol(icon, palette().color(QPalette::WindowText)));
        setCheckable(true);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(QMDesign::font(TextStyle::body));
        setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:10px;border:none;border-radius:7px;}"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setSelectedTab(bool on) {
        // Runs at every call because a click on a checkable button flips its checked state by
        // itself; this puts it back in line with the selection.
        setChecked(on);
        // HexArgb below writes the alpha into the colour name; the default format would drop it
        // and paint a solid accent.
        const QColor c = withAlpha(accent(palette()), 0.16);
        const QString sheet = QStringLiteral("QPushButton{text-align:left;padding:10px;border:none;border-radius:7px;background:%1;}")
                                  .arg(on ? c.name(QColor::HexArgb) : QStringLiteral("transparent"));
        // Set again unchanged, a style sheet still has Qt style the tab anew (and keep a little
        // more memory) at every refresh.
        if (sheet != styleSheet()) setStyleSheet(sheet);
        setAccessibleDescription(on ? QStringLiteral("선택됨") : QString());
    }
};

}  // namespace

SermonMaterialSidebar::SermonMaterialSidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sermon.sidebar"));
    setFixedWidth(216);
    // Without this the widget would not paint the Window colour set just below.
    setAutoFillBackground(true);
    QPalette sp = palette();
    sp.setColor(QPalette::Window, surface(palette()));
    setPalette(sp);
    auto* sv = new QVBoxLayout(this);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(8);
    auto* caption = new QMLabel(QStringLiteral("설교 자료"), TextStyle::headline);
    caption->setContentsMargins(12, 12, 12, 0);
    sv->addWidget(caption);
    auto* tabScroll = new QScrollArea;
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setWidgetResizable(true);
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tabHost = new QWidget;
    m_tabs = new QVBoxLayout(tabHost);
    m_tabs->setContentsMargins(8, 0, 8, 0);
    m_tabs->setSpacing(5);
    // This stretch keeps the rows at the top and must stay the last item, since refresh clears and
    // inserts on that assumption.
    m_tabs->addStretch(1);
    tabScroll->setWidget(tabHost);
    sv->addWidget(tabScroll, 1);
}

void SermonMaterialSidebar::refresh(const std::vector<SermonMaterialKind>& kinds,
                                    const std::vector<EditingToolFolder>& folders, SermonMaterialKind selectedKind,
                                    const std::optional<QUuid>& selectedFolder) {
    // Kinds bible and hymn with no folders give "bible,hymn,". The selection is left out, so
    // choosing another tab restyles the rows without rebuilding them.
    QString key;
    for (auto k : kinds) key += kindCaseName(k) + QLatin1Char(',');
    for (const auto& f : folders) key += f.id.toString() + f.name + f.icon + QLatin1Char(',');
    if (key != m_key) {
        m_key = key;
        // Stops at one item to spare the stretch. Taking an item leaves its widget alive, and
        // deleteLater lets a tab whose click led here finish its signal first.
        while (m_tabs->count() > 1) {
            QLayoutItem* item = m_tabs->takeAt(0);
            if (item->widget()) item->widget()->deleteLater();
            delete item;
        }
        int at = 0;
        for (auto kind : kinds) {
            auto* tab = new SidebarTab(sermonMaterialTitle(kind), kindIcon(kind));
            identify(tab, QStringLiteral("sermon.material.") + kindCaseName(kind), sermonMaterialTitle(kind));
            // Read back in the marking pass below to match the tab with the selected kind.
            tab->setProperty("kind", int(kind));
            connect(tab, &QPushButton::clicked, this, [this, kind] { Q_EMIT materialKindChosen(kind); });
            m_tabs->insertWidget(at++, tab);
        }
        if (!folders.empty()) {
            auto* group = new PreparationEditingFolderGroup(folders);
            connect(group, &PreparationEditingFolderGroup::folderChosen, this, &SermonMaterialSidebar::folderChosen);
            m_tabs->insertWidget(at++, group);
        }
    }
    // A selected folder outranks the kind: while one is set, no material tab is marked. The
    // stretch has no widget, so both casts give null and it is skipped.
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget* w = m_tabs->itemAt(i)->widget();
        // SidebarTab has no Q_OBJECT macro, so qobject_cast can't single it out.
        if (auto* tab = dynamic_cast<SidebarTab*>(w))
            tab->setSelectedTab(!selectedFolder && tab->property("kind").toInt() == int(selectedKind));
        else if (auto* group = qobject_cast<PreparationEditingFolderGroup*>(w))
            group->setSelectedFolderID(selectedFolder);
    }
}

}  // namespace qm
