#pragma once
// The window "코웰 설교 미리보기": the selected sermon's actions, heading and full text in a
// reader that reveals the chosen quotation, and the model's status line. Without a data
// pack or a selected sermon it asks the user to choose one. Follows the model; closing it
// changes nothing there.
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace qm {

class AppModel;
class CorwellSermonActions;
class CorwellSermonHeading;
class CorwellSermonTextScrollView;

class CorwellSermonPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit CorwellSermonPreviewWindow(AppModel& model, QWidget* parent = nullptr);
    void refresh();
    CorwellSermonTextScrollView* reader() const { return m_reader; }
    bool showsSermon() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    void fitHeading();
    AppModel& m_model;
    bool m_refreshPending = false;
    QStackedWidget* m_content;
    QWidget* m_sermonPage;
    QLabel* m_empty;
    CorwellSermonActions* m_actions;
    QScrollArea* m_headingScroll;
    CorwellSermonHeading* m_heading;
    CorwellSermonTextScrollView* m_reader;
    QLabel* m_status;
};

}  // namespace qm
