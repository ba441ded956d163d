/*
 * Builds the card's controls once in the constructor and afterwards keeps them in step with a
 * single value, m_preferences. A change by the user takes one path: the handler copies that value,
 * alters the copy, saves it through the store and calls showPreferences(), which sets the controls
 * again. The handlers that save hang on signals that setChecked() and setCurrentIndex() do not
 * emit, so showing a value never causes another save. Only the observance checkboxes are rebuilt,
 * when setObservances() brings another list, and showPreferences() has to follow rebuildGrid()
 * because new boxes start unchecked.
 */
#include "app/ui/church-calendar/ChurchCalendarSettingsView.h"

#include "suite-ui/VantorSectionHeader.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include "app/ui/components/QMPressableToggle.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/shell/SectionPlaceholder.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Two or more checkable buttons that read as one segmented control.
QWidget* segmented(const QString& accessibleName, int width, const std::vector<std::pair<QString, int>>& options,
                   std::map<int, QAbstractButton*>& buttons, QWidget* parent) {
    // The returned box owns the buttons and their group; `buttons` only receives pointers, keyed
    // by option value, for the caller to connect. The values also serve as group ids, so they have
    // to differ within one control.
    auto* box = new QWidget(parent);
    box->setAccessibleName(accessibleName);
    box->setFixedWidth(width);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(box);
    // Checking one button unchecks the others, which is why showPreferences() only ever checks the
    // wanted one. A click on the button already checked leaves it checked but still emits clicked.
    group->setExclusive(true);
    for (const auto& [title, value] : options) {
        auto* b = new QToolButton(box);
        QMDesign::pressActsAsClick(b);  // the group acts on clicks
        b->setText(title);
        b->setAccessibleName(title);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(26);
        group->addButton(b, value);
        row->addWidget(b);
        buttons[value] = b;
    }
    return box;
}

QLabel* rowLabel(const QString& text, QWidget* parent) {
    return new QMLabel(text, QMDesign::TextStyle::callout, QMLabel::Tone::primary, parent, QFont::DemiBold);
}

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QMLabel(text, QMDesign::TextStyle::caption, QMLabel::Tone::secondary, parent);
    l->setWordWrap(true);
    return l;
}

// The settings-card look: surface colour, rounded 14, a thin border.
class CardFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A pen is centred on its path, so 0.625 of the 1.25 wide border falls outside the shape.
        // The inset of 0.6 keeps all but 0.025 of that within the widget, where it would otherwise
        // be clipped.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
        // The fill comes before the border, as it would cover the border's inner half if it came
        // after.
        p.fillPath(shape, QMDesign::surface(palette()));
        p.strokePath(shape, QPen(QMDesign::withAlpha(palette().color(QPalette::WindowText), 0.25), 1.25));
    }
};

}  // namespace

// The initialisers depend on the order of the members in the class: m_store takes over `store`
// first, and m_preferences is then loaded from m_store, since `store` has been moved from by that
// point.
ChurchCalendarSettingsView::ChurchCalendarSettingsView(ChurchCalendarPreferencesStore store,
                                                       std::function<QFuture<QList<CCObservance>>()> observances, QWidget* parent)
    : QFrame(parent), m_store(std::move(store)), m_preferences(m_store.load()), m_observances(CCImportantObservance::defaults()) {
    setObjectName(QStringLiteral("scrivel.settings.churchCalendar"));
    setAccessibleName(QStringLiteral("교회력과 성서일과"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardFrame(this);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    column->addWidget(new VantorSectionHeader(
        QStringLiteral("교회력과 성서일과"),
        QStringLiteral("2026 오프라인 교회력 표시와 상단 오늘의 말씀에 사용할 성구 방식을 정합니다."), card));

    m_enabled = new QCheckBox(QStringLiteral("교회력 표시"), card);
    m_enabled->setObjectName(QStringLiteral("scrivel.settings.churchCalendar.enabled"));
    // Uses clicked rather than toggled, because showPreferences() calls setChecked() on this box
    // and toggled would then save again.
    connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) { write([on](auto& p) { p.isEnabled = on; }); });
    column->addWidget(m_enabled);

    auto* displayRow = new QHBoxLayout;
    displayRow->addWidget(rowLabel(QStringLiteral("표시 범위"), card));
    std::map<int, QAbstractButton*> display;
    displayRow->addWidget(segmented(QStringLiteral("교회력 표시 범위"), 220,
                                    {{QStringLiteral("중요 교회력"), int(ChurchCalendarDisplayMode::importantOnly)},
                                     {QStringLiteral("전체"), int(ChurchCalendarDisplayMode::all)}},
                                    display, card));
    // `display` ends with the constructor, so the buttons are copied into m_displayModes and each
    // handler captures its own copy of the mode.
    for (auto& [value, button] : display) {
        m_displayModes[ChurchCalendarDisplayMode(value)] = button;
        const auto mode = ChurchCalendarDisplayMode(value);
        connect(button, &QAbstractButton::clicked, this, [this, mode] { write([mode](auto& p) { p.displayMode = mode; }); });
    }
    displayRow->addStretch(1);
    column->addLayout(displayRow);

    // The collapsible list of important observances, closed at first.
    m_groupBox = new QWidget(card);
    auto* groupColumn = new QVBoxLayout(m_groupBox);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(0);
    m_groupHeader = new QToolButton(m_groupBox);
    m_groupHeader->setObjectName(QStringLiteral("scrivel.settings.churchCalendar.importantList"));
    m_groupHeader->setText(QStringLiteral("중요 교회력 목록"));
    m_groupHeader->setAccessibleName(QStringLiteral("중요 교회력 목록"));
    m_groupHeader->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_groupHeader->setArrowType(Qt::RightArrow);
    m_groupHeader->setCheckable(true);
    m_groupHeader->setAutoRaise(true);
    groupColumn->addWidget(m_groupHeader, 0, Qt::AlignLeft);
    m_group = new QWidget(m_groupBox);
    auto* groupBody = new QVBoxLayout(m_group);
    groupBody->setContentsMargins(18, 8, 0, 0);
    groupBody->setSpacing(0);
    auto* gridHolder = new QWidget(m_group);
    m_grid = new QGridLayout(gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(6);
    groupBody->addWidget(gridHolder);
    groupBody->addSpacing(6);
    auto* restore = new QPushButton(QStringLiteral("중요 교회력 기본값 복원"), m_group);
    restore->setObjectName(QStringLiteral("scrivel.settings.churchCalendar.restoreImportant"));
    // In a dialog a push button is auto-default unless told otherwise, and Return could then reset
    // the list by accident.
    restore->setAutoDefault(false);
    m_restore = restore;
    connect(restore, &QPushButton::clicked, this, &ChurchCalendarSettingsView::restoreImportantDefaults);
    groupBody->addWidget(restore, 0, Qt::AlignLeft);
    groupBody->addWidget(note(QStringLiteral("이 버튼은 중요 교회력 목록만 복원하며 표시 여부, 표시 범위, 성구 방식과 기존 일반 설정은 바꾸지 않습니다."),
                              m_group));
    // The header starts unchecked and emits no toggled for that, so the closed state is set by
    // hand here, as the right arrow is above.
    m_group->setVisible(false);
    groupColumn->addWidget(m_group);
    // Here toggled is right: whether the list is open is not a preference, nothing is saved, and
    // arrow and body also follow a setChecked() from code.
    connect(m_groupHeader, &QToolButton::toggled, this, [this](bool open) {
        m_groupHeader->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_group->setVisible(open);
    });
    column->addWidget(m_groupBox);

    column->addWidget(makeDivider(card));

    auto* verseRow = new QHBoxLayout;
    verseRow->addWidget(rowLabel(QStringLiteral("성구"), card));
    std::map<int, QAbstractButton*> bible;
    verseRow->addWidget(segmented(QStringLiteral("교회력 성구 방식"), 260,
                                  {{QStringLiteral("오늘의 말씀"), int(ChurchCalendarBibleMode::existingBible)},
                                   {QStringLiteral("성서일과"), int(ChurchCalendarBibleMode::lectionary)}},
                                  bible, card));
    for (auto& [value, button] : bible) {
        const auto mode = ChurchCalendarBibleMode(value);
        m_bibleModes[mode] = button;
        connect(button, &QAbstractButton::clicked, this, [this, mode] { write([mode](auto& p) { p.bibleMode = mode; }); });
    }
    auto* kindLabel = new QMLabel(QStringLiteral("성서일과 종류"), QMDesign::TextStyle::body, QMLabel::Tone::primary, card);
    verseRow->addSpacing(8);
    verseRow->addWidget(kindLabel);
    m_readingKind = new QComboBox(card);
    m_readingKind->setObjectName(QStringLiteral("scrivel.settings.churchCalendar.readingKind"));
    m_readingKind->setAccessibleName(QStringLiteral("성서일과 종류"));
    kindLabel->setBuddy(m_readingKind);
    // Each entry carries its enum value as data. The handler below and showPreferences() go by
    // that data, so the order of the entries can change without altering what is saved.
    for (ChurchCalendarReadingKind kind : EnumCases<ChurchCalendarReadingKind>::all) m_readingKind->addItem(displayName(kind), int(kind));
    m_readingKind->setFixedWidth(190);
    // Emitted when the user picks an entry, even the current one, but not by the setCurrentIndex()
    // in showPreferences().
    connect(m_readingKind, &QComboBox::activated, this, [this](int index) {
        const auto kind = ChurchCalendarReadingKind(m_readingKind->itemData(index).toInt());
        write([kind](auto& p) { p.readingKind = kind; });
    });
    verseRow->addWidget(m_readingKind);
    verseRow->addStretch(1);
    column->addLayout(verseRow);
    column->addWidget(note(QStringLiteral("성서일과 본문은 상단 ‘오늘의 말씀’에서 선택한 역본으로 표시됩니다. 설교자료 번역본 설정과는 별개입니다."), card));

    // The grid comes first, so that showPreferences() finds the checkboxes it has to tick.
    rebuildGrid();
    showPreferences();

    // The observances of the loaded calendar, when they are there; dropped if the card went away.
    if (observances) {
        // As a child of the card the watcher is destroyed with it, so a list that arrives later
        // reaches no handler.
        auto* watcher = new QFutureWatcher<QList<CCObservance>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            // A cancelled or empty future finishes without a result, and result() must not be
            // called then; the built-in list stays in place. The watcher is released with
            // deleteLater() because this runs inside its own signal.
            if (watcher->future().resultCount() > 0) setObservances(watcher->result());
            watcher->deleteLater();
        });
        // Set only after the connection, so the finished signal of a future that is already done
        // is not missed.
        watcher->setFuture(observances());
    }
}

// at() throws for a mode that got no button in the constructor, so a new mode needs its segment
// there; showPreferences() depends on the same maps.
QAbstractButton* ChurchCalendarSettingsView::displayModeButton(ChurchCalendarDisplayMode mode) const { return m_displayModes.at(mode); }
QAbstractButton* ChurchCalendarSettingsView::bibleModeButton(ChurchCalendarBibleMode mode) const { return m_bibleModes.at(mode); }

// Answers nullptr for an id that the current list does not contain. The pointer is valid only
// until the next rebuildGrid().
QCheckBox* ChurchCalendarSettingsView::importantCheckbox(const QString& observanceID) const {
    auto it = m_checkboxes.find(observanceID);
    return it == m_checkboxes.end() ? nullptr : it->second;
}

// The preferences are left alone. An important id that has no box in the new list stays saved,
// since setImportant() edits the id set and does not collect it from the boxes.
void ChurchCalendarSettingsView::setObservances(const QList<CCObservance>& observances) {
    m_observances = observances;
    rebuildGrid();
    showPreferences();
}

// Ends in showPreferences() because one field can govern other controls: choosing the lectionary,
// for example, also enables the reading picker.
void ChurchCalendarSettingsView::write(const std::function<void(ChurchCalendarPreferences&)>& change) {
    ChurchCalendarPreferences copy = m_preferences;
    change(copy);
    m_store.save(copy);
    m_preferences = copy;
    showPreferences();
}

void ChurchCalendarSettingsView::setImportant(const QString& id, bool important) {
    ChurchCalendarPreferences copy = m_preferences;
    // The first edit starts from the list in force, so from the 25 built-in ids; from then
    // on the list is the user's own.
    QSet<QString> ids = copy.effectiveImportantIDs();
    if (important) ids.insert(id);
    else ids.remove(id);
    // Unticking one of the 25 built-in ids stores the other 24 and clears the flag. Ticking it
    // again gives 25 ids, but the flag stays false until the defaults are restored.
    copy.usesDefaultImportantList = false;
    copy.importantCommemorationIDs = ids;
    m_preferences = copy;
    m_store.save(copy);
    showPreferences();
}

void ChurchCalendarSettingsView::restoreImportantDefaults() {
    // From what is stored, not from the card's copy: only the list changes.
    ChurchCalendarPreferences stored = m_store.load();
    stored.usesDefaultImportantList = true;
    stored.importantCommemorationIDs = CCImportantObservance::defaultIDs();
    m_store.save(stored);
    // The card takes over the whole stored value, so other fields changed elsewhere since it was
    // loaded now show here too.
    m_preferences = stored;
    showPreferences();
}

void ChurchCalendarSettingsView::rebuildGrid() {
    // Deleting a box also takes it out of the grid layout. A box's clicked handler must not lead
    // here, as the box would be destroyed during its own signal; setImportant() calls only
    // showPreferences().
    for (auto& [id, box] : m_checkboxes) delete box;
    m_checkboxes.clear();
    int index = 0;
    for (const CCObservance& o : m_observances) {
        if (m_checkboxes.count(o.id)) continue;  // one cell per id
        auto* box = new QCheckBox(o.name, m_grid->parentWidget());
        box->setObjectName(QStringLiteral("scrivel.settings.churchCalendar.important.") + o.id);
        // `o` refers into m_observances, which a later setObservances() replaces, so the handler
        // holds its own copy of the id.
        const QString id = o.id;
        connect(box, &QCheckBox::clicked, this, [this, id](bool on) { setImportant(id, on); });
        // Fills two columns row by row: index 0 goes to row 0, column 0, index 1 to row 0, column
        // 1, index 2 to row 1, column 0. A skipped duplicate does not advance the index and leaves
        // no gap.
        m_grid->addWidget(box, index / 2, index % 2);
        m_checkboxes[o.id] = box;
        ++index;
    }
}

void ChurchCalendarSettingsView::showPreferences() {
    const ChurchCalendarPreferences& p = m_preferences;
    m_enabled->setChecked(p.isEnabled);
    m_displayModes.at(p.displayMode)->setChecked(true);
    m_bibleModes.at(p.bibleMode)->setChecked(true);
    m_readingKind->setCurrentIndex(m_readingKind->findData(int(p.readingKind)));
    // Disabled, the picker still shows the stored kind, which comes back into use with the
    // lectionary.
    m_readingKind->setEnabled(p.bibleMode == ChurchCalendarBibleMode::lectionary);
    // Disabling the box reaches the header, the checkboxes and the restore button inside it. The
    // ticks and the stored list are kept.
    m_groupBox->setEnabled(p.displayMode != ChurchCalendarDisplayMode::all);
    const QSet<QString> important = p.effectiveImportantIDs();
    for (auto& [id, box] : m_checkboxes) box->setChecked(important.contains(id));
}

}  // namespace qm
