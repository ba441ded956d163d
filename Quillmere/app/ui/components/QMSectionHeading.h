#pragma once
// A section heading: the title in bold 23 and below it the subtitle in the callout font,
// secondary, wrapping onto as many lines as it needs.
#include <QWidget>

class QLabel;

namespace qm {

class QMSectionHeading : public QWidget {
    Q_OBJECT
public:
    QMSectionHeading(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();
    QLabel* m_title;
    QLabel* m_subtitle;
};

}  // namespace qm
