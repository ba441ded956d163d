#pragma once
// A placeholder for an empty list or area: a light symbol, the title and a detail text
// centred line by line within 380 points, all centred in the space offered.
#include <QWidget>

class QLabel;

namespace qm {

class QMEmptyState : public QWidget {
    Q_OBJECT
public:
    QMEmptyState(const QString& title, const QString& icon, const QString& detail, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }
    static constexpr int detailMaxWidth = 380;

private:
    QLabel* m_title;
    QLabel* m_detail;
};

}  // namespace qm
