#pragma once
// The "검색" tab: the query field, the count of results and a lazily drawn list of them.
// Typing only drops the old results; a search starts on Return or "검색".
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace doctrine {

class DoctrineSearchResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int locatorRole = Qt::UserRole + 1;
    explicit DoctrineSearchResultsModel(DoctrineSharedModel model, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void reset();

private:
    DoctrineSharedModel m_model;
};

// The excerpt, at most four wrapped lines, over the location in the caption style.
class DoctrineSearchResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int maximumExcerptLines = 4;
    explicit DoctrineSearchResultDelegate(QListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The excerpt as it is drawn in `width`: at most four lines, the last one elided.
    static QStringList excerptLines(const QString& excerpt, const QFont& font, int width);

private:
    QListView* m_view;
};

class SearchScreen : public QWidget {
    Q_OBJECT
public:
    explicit SearchScreen(DoctrineSharedModel model, QWidget* parent = nullptr);

    QLineEdit* queryField() const { return m_query; }
    QPushButton* searchButton() const { return m_search; }
    QLabel* countLabel() const { return m_count; }
    QLabel* hintLabel() const { return m_hint; }
    QWidget* progress() const { return m_progress; }
    QListView* resultList() const { return m_list; }

private:
    void startSearch();
    void refresh();

    DoctrineSharedModel m_model;
    DoctrineSearchResultsModel* m_results = nullptr;
    QLineEdit* m_query = nullptr;
    QPushButton* m_search = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_count = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_hint = nullptr;
};

}  // namespace doctrine
