#pragma once
// A text sample on a faint rounded plate (the text colour at 5.5 % opacity), as the settings
// cards show their live examples.
#include <QLabel>

namespace qm {

class QMSampleLabel : public QLabel {
    Q_OBJECT
public:
    // Padding left/right and top/bottom; corner radius.
    QMSampleLabel(const QString& text, int horizontalPadding, int verticalPadding, int radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
};

}  // namespace qm
