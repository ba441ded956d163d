#pragma once
// A card: the content padded on all four sides, on the surface colour in a rounded
// rectangle of radius 14, outlined with the separator colour at 0.5.
#include <QFrame>

class VantorCard : public QFrame {
    Q_OBJECT
public:
    // The card takes the content widget.
    VantorCard(double padding, QWidget* content, QWidget* parent = nullptr);
    double padding() const { return m_padding; }
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_padding;
    QWidget* m_content;
};
