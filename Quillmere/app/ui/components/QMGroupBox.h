#pragma once
// A group box on the content card: its label above its content, 14 apart, 16 of padding
// on every side, as wide as offered with the content leading-aligned.
#include "app/ui/components/QMCard.h"

class QLabel;
class QVBoxLayout;

namespace qm {

class QMGroupBox : public QMCard {
    Q_OBJECT
public:
    explicit QMGroupBox(const QString& label, QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }
    // Content widgets and layouts go here.
    QVBoxLayout* contentLayout() const { return m_content; }

private:
    QLabel* m_label;
    QVBoxLayout* m_content;
};

}  // namespace qm
