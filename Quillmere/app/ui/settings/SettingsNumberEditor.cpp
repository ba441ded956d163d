/*
 * Builds a small number field with a stepper over a value it does not own. The arrows and the
 * finished field both go through write(), which clamps, stores through the binding and ends in
 * refresh(), so the display is read back from the bound value. The owner calls refresh() itself
 * when the value changes elsewhere.
 */
#include "app/ui/settings/SettingsNumberEditor.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/SettingsExamples.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

SettingsNumberEditor::SettingsNumberEditor(AppModel& model, Binding binding, double lower, double upper, const QString& unit,
                                           bool clearsStyleMessage, const QString& accessibleName, QWidget* parent)
    : QWidget(parent), m_model(model), m_binding(std::move(binding)), m_lower(lower), m_upper(upper),
      m_clearsStyleMessage(clearsStyleMessage) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("값"));
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setFixedWidth(48);
    m_field->setAccessibleName(accessibleName);
    row->addWidget(m_field);
    row->addWidget(new QMLabel(unit, QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this));

    auto* stepper = new QWidget(this);
    auto* arrows = new QVBoxLayout(stepper);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    const auto arrow = [stepper, &accessibleName](Qt::ArrowType type, const QString& what) {
        auto* b = new QToolButton(stepper);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        b->setAccessibleName(accessibleName + QLatin1Char(' ') + what);
        return b;
    };
    m_up = arrow(Qt::UpArrow, QStringLiteral("늘리기"));
    m_down = arrow(Qt::DownArrow, QStringLiteral("줄이기"));
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    row->addWidget(stepper);

    // Steps from the bound value, not from the text in the field, so a half-typed number does not
    // count.
    connect(m_up, &QToolButton::clicked, this, [this] { write(m_binding.read() + 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { write(m_binding.read() - 1); });
    connect(m_field, &QLineEdit::editingFinished, this, [this] {
        // Return leaves the focus in the field, and refresh() spares a focused, modified text.
        // Clearing the mark first lets the clamped or restored value replace what was typed.
        m_field->setModified(false);
        bool ok = false;
        const double typed = QLocale().toDouble(m_field->text().trimmed(), &ok);
        // Empty or unreadable text writes nothing and brings the bound value back.
        if (ok && std::isfinite(typed)) write(typed);
        else refresh();
    });
    refresh();
}

void SettingsNumberEditor::write(double value) {
    // With a range of 10 to 40, a typed 55 is stored as 40, and a step down from 10 stays at 10.
    m_binding.write(SettingsExamples::clampedToRange(value, m_lower, m_upper));
    if (m_clearsStyleMessage) m_model.setSermonDefaultStyleMessage(std::nullopt);
    refresh();
}

void SettingsNumberEditor::refresh() {
    const double v = m_binding.read();
    const QString shown = QLocale().toString(v, 'f', 0);
    // A value being typed stays until it is finished.
    if (m_field->text() != shown && !(m_field->hasFocus() && m_field->isModified())) m_field->setText(shown);
    // An arrow goes dead at its own bound, while the other still leads back into the range.
    m_up->setEnabled(v < m_upper);
    m_down->setEnabled(v > m_lower);
}

}  // namespace qm
