#pragma once
// The Sunday slot of the header band: "다가오는 주일", the Sunday's date, the season and
// notices and the liturgical colour, in a block 44 points high, 250…310…380 wide. Pressing it
// opens the year's Sundays below it, scrolled so that the coming one is in the middle.
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include <QWidget>
#include <optional>

class QFrame;
class QLabel;
class QHBoxLayout;

namespace qm {

class LiturgicalColorBadge;

class ScrivelUpcomingSundayHeader : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString title;
        QString detail;
        std::optional<CCLiturgicalColor> color;
        int year = 0;
        std::optional<CCLocalDate> upcomingSunday;
        QList<ScrivelChurchCalendarViewModel::SundaySummary> summaries;
        bool operator==(const Content&) const = default;
    };

    explicit ScrivelUpcomingSundayHeader(QWidget* parent = nullptr);
    void setContent(const Content& content);
    const Content& content() const { return m_content; }

    // Opens the year list (never toggles it); the list closes itself.
    void showYear();
    QFrame* yearPopover() const { return m_popover; }
    bool isShowingYear() const;
    // "2026년 " + the church body's name + "교회력".
    static QString yearTitle(int year);

    QSize sizeHint() const override { return QSize(310, 44); }
    QSize minimumSizeHint() const override { return QSize(250, 44); }

protected:
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    Content m_content;
    QLabel* m_title;
    QLabel* m_detail;
    QHBoxLayout* m_secondRow;
    LiturgicalColorBadge* m_badge = nullptr;
    QFrame* m_popover = nullptr;
};

}  // namespace qm
