#pragma once
// The content card look: the surface colour in a rounded rectangle of radius 12 with a
// thin border stroke. It adds no padding; the content's own margins decide the spacing.
#include <QFrame>

namespace qm {

class QMCard : public QFrame {
    Q_OBJECT
public:
    explicit QMCard(QWidget* parent = nullptr);
    static constexpr double radius = 12;
    static constexpr double lineWidth = 0.5;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qm
