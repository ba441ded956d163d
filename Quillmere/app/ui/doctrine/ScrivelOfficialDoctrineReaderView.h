#pragma once
// The official doctrine reader: a header with the link to the official text, the notice and
// empty state when the text is missing, else the part list with search and memo switches
// beside the reading pane (memo keywords, reading bar, heading navigation and the text).
#include "app/ui/doctrine/ScrivelDoctrineReaderServices.h"

#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;

namespace qm {

class ScrivelDoctrineMemoArea;
class ScrivelDoctrineNavigationView;
class ScrivelDoctrineReadingBar;
class ScrivelDoctrineSearchTools;
class ScrivelDoctrineTextView;
class ScrivelOfficialDoctrineLibrary;
class ScrivelOfficialDoctrineReaderModel;

class ScrivelOfficialDoctrineReaderView : public QWidget {
    Q_OBJECT
public:
    explicit ScrivelOfficialDoctrineReaderView(const ScrivelDoctrineReaderServices& services, QWidget* parent = nullptr);
    ~ScrivelOfficialDoctrineReaderView() override;

    ScrivelOfficialDoctrineReaderModel& model() const { return *m_model; }
    QListWidget* partList() const { return m_list; }
    ScrivelDoctrineTextView* textView() const { return m_text; }
    ScrivelDoctrineNavigationView* navigation() const { return m_navigation; }
    ScrivelDoctrineSearchTools* searchTools() const { return m_search; }
    ScrivelDoctrineMemoArea* memoArea() const { return m_memos; }
    ScrivelDoctrineReadingBar* readingBar() const { return m_bar; }
    QLabel* notice() const { return m_notice; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeEmptyState();
    QWidget* makeReader();
    void syncLibrary();
    void syncDisplay();
    void syncText();

    ScrivelDoctrineReaderServices m_services;
    std::unique_ptr<ScrivelOfficialDoctrineLibrary> m_library;
    std::unique_ptr<ScrivelOfficialDoctrineReaderModel> m_model;
    QLabel* m_notice = nullptr;
    QStackedWidget* m_body = nullptr;
    QListWidget* m_list = nullptr;
    ScrivelDoctrineSearchTools* m_search = nullptr;
    QWidget* m_memoPanel = nullptr;
    ScrivelDoctrineMemoArea* m_memos = nullptr;
    QStackedWidget* m_reading = nullptr;
    ScrivelDoctrineReadingBar* m_bar = nullptr;
    QVBoxLayout* m_navigationSlot = nullptr;
    ScrivelDoctrineNavigationView* m_navigation = nullptr;
    QWidget* m_navigationDivider = nullptr;
    std::optional<int> m_navigationFor;  // the section id the navigation was built for
    ScrivelDoctrineTextView* m_text = nullptr;
};

}  // namespace qm
