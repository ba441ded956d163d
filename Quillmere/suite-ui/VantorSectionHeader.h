#pragma once
// A section heading: the title (24 points, bold), and when a subtitle is given, even an empty
// one, the subtitle below it in the callout style, secondary, wrapping. Read as one element
// with the heading role.
#include <QWidget>
#include <optional>

class VantorLabel;

class VantorSectionHeader : public QWidget {
    Q_OBJECT
public:
    VantorSectionHeader(const QString& title, std::optional<QString> subtitle, QWidget* parent = nullptr);
    VantorLabel* titleLabel() const { return m_title; }
    VantorLabel* subtitleLabel() const { return m_subtitle; }  // null without a subtitle

private:
    VantorLabel* m_title;
    VantorLabel* m_subtitle = nullptr;
};
