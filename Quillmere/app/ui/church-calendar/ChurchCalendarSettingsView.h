#pragma once
// The settings card of the church calendar: whether the header shows it, which notices it
// announces and which observances count as important, and whether the header verse follows
// the lectionary and which reading. Every control saves at once (also an unchanged value),
// and each save tells the header to reload. The card keeps its own copy of the preferences
// and does not listen for others' changes.
#include "church-calendar/ChurchCalendarPreferencesStore.h"
#include "church-calendar-engine/CCObservance.h"
#include <QFuture>
#include <QFrame>
#include <functional>
#include <map>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QToolButton;

namespace qm {

class ChurchCalendarSettingsView : public QFrame {
    Q_OBJECT
public:
    // `observances` answers the shared list (loaded once per run); until it is there the
    // card offers the 25 built-in observances.
    ChurchCalendarSettingsView(ChurchCalendarPreferencesStore store, std::function<QFuture<QList<CCObservance>>()> observances,
                               QWidget* parent = nullptr);

    const ChurchCalendarPreferences& preferences() const { return m_preferences; }
    const QList<CCObservance>& observances() const { return m_observances; }
    void setObservances(const QList<CCObservance>& observances);

    QCheckBox* enabledToggle() const { return m_enabled; }
    QAbstractButton* displayModeButton(ChurchCalendarDisplayMode mode) const;
    QAbstractButton* bibleModeButton(ChurchCalendarBibleMode mode) const;
    QComboBox* readingKindPicker() const { return m_readingKind; }
    QToolButton* importantGroupHeader() const { return m_groupHeader; }
    QWidget* importantGroup() const { return m_group; }
    QCheckBox* importantCheckbox(const QString& observanceID) const;
    QAbstractButton* restoreButton() const { return m_restore; }

private:
    // Copies the preferences, changes one field, saves the copy and keeps it.
    void write(const std::function<void(ChurchCalendarPreferences&)>& change);
    void setImportant(const QString& id, bool important);
    void restoreImportantDefaults();
    void rebuildGrid();
    void showPreferences();

    ChurchCalendarPreferencesStore m_store;
    ChurchCalendarPreferences m_preferences;
    QList<CCObservance> m_observances;
    QCheckBox* m_enabled;
    std::map<ChurchCalendarDisplayMode, QAbstractButton*> m_displayModes;
    std::map<ChurchCalendarBibleMode, QAbstractButton*> m_bibleModes;
    QComboBox* m_readingKind;
    QToolButton* m_groupHeader;
    QWidget* m_groupBox;
    QWidget* m_group;
    QGridLayout* m_grid;
    std::map<QString, QCheckBox*> m_checkboxes;
    QAbstractButton* m_restore;
};

}  // namespace qm
