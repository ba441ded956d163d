#pragma once
// The settings window's column of cards. Until the other cards are built it holds the church
// calendar's card alone, in its place in the column.
#include <QScrollArea>

namespace qm {

class SettingsView : public QScrollArea {
    Q_OBJECT
public:
    // The view takes the cards, top to bottom.
    explicit SettingsView(const QList<QWidget*>& cards, QWidget* parent = nullptr);
};

}  // namespace qm
