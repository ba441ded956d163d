#pragma once
// The content card look: the surface colour in a rounded rectangle of radius 12 with a
// thin border stroke. It adds no padding; the content's own margins decide the spacing.
#include <QFrame>
#include <QString>

class QPainter;

namespace qm {

class QMCard : public QFrame {
    Q_OBJECT
public:
    explicit QMCard(QWidget* parent = nullptr);
    static constexpr double radius = 12;
    static constexpr double lineWidth = 0.5;

protected:
    void paintEvent(QPaintEvent* event) override;
    // What a kind of card draws over the background, kept with it in one picture; the key
    // tells its pictures apart (empty: nothing drawn).
    virtual QString decorationKey() const { return {}; }
    virtual void paintDecoration(QPainter& painter) const { Q_UNUSED(painter) }
};

}  // namespace qm
