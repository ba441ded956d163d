#pragma once
// The "전문" tab: the table of contents beside the open unit, with the edition line, the
// regulation title, the bookmark and citation buttons above the unit body. Carries out the
// model's scroll requests whose targets are views; exact text positions are the text
// block's.
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QPointer>
#include <QTreeView>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace doctrine {

class DoctrineTOCModel;
class DoctrineUnitBody;

// Opens an entry on a click, Return or Enter.
class DoctrineTOCView : public QTreeView {
    Q_OBJECT
public:
    explicit DoctrineTOCView(QWidget* parent = nullptr);
    // Every row with children open, parents before children, without recursion.
    void expandEveryRow();
Q_SIGNALS:
    void entryChosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class ReaderScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReaderScreen(DoctrineSharedModel model, QWidget* parent = nullptr);

    DoctrineTOCView* tocView() const { return m_tocView; }
    DoctrineTOCModel* tocModel() const { return m_tocModel; }
    QScrollArea* readerPane() const { return m_pane; }
    QPushButton* bookmarkButton() const { return m_bookmark; }
    QPushButton* citeButton() const { return m_cite; }
    // The view in the reader pane with this scroll identifier, if any.
    QWidget* scrollTarget(const QString& id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildToc();
    // The page follows the model in place: a change of highlight, generation or size updates
    // the header lines and the unit body, which rebuilds itself only for another unit or size,
    // so the reader's selection and scroll position survive.
    void showCurrentUnit();
    void buildPlaceholder();
    void buildPage();
    void refreshHeader();
    void refreshBody();
    void refreshActions();
    void scrollRequestChanged();
    void centreOn(const QString& id);
    static qm::Task<void> carryOutScrollRequest(QPointer<ReaderScreen> self, DoctrineSharedModel model,
                                                qm::CancellationToken cancellation);

    DoctrineSharedModel m_model;
    DoctrineTOCModel* m_tocModel = nullptr;
    DoctrineTOCView* m_tocView = nullptr;
    QScrollArea* m_pane = nullptr;
    QWidget* m_page = nullptr;  // the placeholder or the unit's page
    QLabel* m_editionLine = nullptr;
    QLabel* m_regulationTitle = nullptr;
    DoctrineUnitBody* m_body = nullptr;
    QPushButton* m_bookmark = nullptr;
    QPushButton* m_cite = nullptr;
    QWidget* m_selectedNote = nullptr;
    std::optional<std::optional<int64_t>> m_scrollKey;  // outer absent: no run started yet
    qm::CancellationToken m_scrollCancellation;
};

}  // namespace doctrine
