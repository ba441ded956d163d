#pragma once
// The settings window's number editor: a field ("값") showing the value as a whole number in
// the user's locale, the unit, and a stepper. Field and stepper write through one binding
// that clamps every value to the range, and may then clear the sermon style's message.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace qm {

class AppModel;

class SettingsNumberEditor : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<double()> read;
        std::function<void(double)> write;
    };
    SettingsNumberEditor(AppModel& model, Binding binding, double lower, double upper, const QString& unit,
                         bool clearsStyleMessage, const QString& accessibleName, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QToolButton* stepUp() const { return m_up; }
    QToolButton* stepDown() const { return m_down; }
    // Writes a value through the binding: clamped, then the message cleared when asked.
    void write(double value);
    // Shows the bound value again (after the model changed it).
    void refresh();

private:
    AppModel& m_model;
    Binding m_binding;
    double m_lower;
    double m_upper;
    bool m_clearsStyleMessage;
    QLineEdit* m_field;
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace qm
