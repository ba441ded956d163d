#pragma once
// A placeholder for a screen with nothing to show: a symbol in the accent colour, a title and
// a centred detail at most 380 points wide; read as one element named title + ". " + detail.
#include <QWidget>

class VantorLabel;

class VantorEmptyState : public QWidget {
    Q_OBJECT
public:
    VantorEmptyState(const QString& title, const QString& detail, const QString& systemImage, QWidget* parent = nullptr);
    static constexpr int detailMaxWidth = 380;
    VantorLabel* detailLabel() const { return m_detail; }

private:
    VantorLabel* m_detail;
};
