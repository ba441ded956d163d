#pragma once
// The settings card look: the surface colour in a rounded rectangle of radius 14 with an
// inner border of 1.25 in the foreground colour, twice as opaque under increased contrast.
#include <QFrame>

namespace qm {

class QMSettingsCard : public QFrame {
    Q_OBJECT
public:
    explicit QMSettingsCard(QWidget* parent = nullptr);
    static constexpr double radius = 14;
    static constexpr double lineWidth = 1.25;

    void setIncreasedContrast(bool on);
    bool increasedContrast() const { return m_increasedContrast; }
    double borderOpacity() const { return m_increasedContrast ? 0.5 : 0.25; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_increasedContrast = false;
};

}  // namespace qm
