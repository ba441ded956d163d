#pragma once
// The button rows under the Bible reference field: testament, category, book, chapter
// and verse. Every tap goes to the quick-pick model; refresh() redraws from it, reusing
// the chapter and verse buttons while their book and chapter stay the same.
#include <QWidget>
#include <map>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace qm {

class AppModel;
class SermonQuickPick;
class QuickChoiceButton;

// Book buttons of one row share the row's width, each between 42 and 124 points.
int bibleQuickBookButtonWidth(int gridWidth, int booksInRow);
// The book area keeps a row of space even when it lists no book.
int bibleQuickBookAreaHeight(int rows);

class BibleQuickPickerView : public QWidget {
    Q_OBJECT
public:
    BibleQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick, QWidget* parent = nullptr);
    void refresh();

private:
    struct ScrollRow {
        QWidget* row = nullptr;
        QHBoxLayout* buttons = nullptr;
        QScrollArea* scroll = nullptr;
        QString key;  // which book (and chapter) the buttons belong to
        std::map<int64_t, QuickChoiceButton*> byNumber;
        QuickChoiceButton* prologue = nullptr;
    };
    ScrollRow makeScrollRow(const QString& label);
    void refreshTestaments();
    void refreshCategories();
    void refreshBooks();
    void refreshChapters();
    void refreshVerses();
    void layoutBooks();
    bool eventFilter(QObject* o, QEvent* e) override;

    AppModel& m_model;
    std::shared_ptr<SermonQuickPick> m_pick;
    QPushButton* m_reset = nullptr;
    QWidget* m_testamentRow = nullptr;
    QHBoxLayout* m_testamentButtons = nullptr;
    QString m_testamentKey;
    QWidget* m_categoryRow = nullptr;
    QHBoxLayout* m_categoryButtons = nullptr;
    QString m_categoryKey;
    QWidget* m_bookArea = nullptr;
    QWidget* m_bookGrid = nullptr;
    QString m_bookKey;
    std::vector<std::vector<QuickChoiceButton*>> m_bookRows;
    QLabel* m_notice = nullptr;
    ScrollRow m_chapters;
    ScrollRow m_verses;
};

}  // namespace qm
