#pragma once
// The lines of a folder sidebar's list: a selectable symbol and text, a count badge, and on a
// folder's row its "…" menu button. The list under the frame's heading holds the collection
// lines, "폴더" and one row per folder, kept by the folder's id.
#include <QHash>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace qm {

struct QMSidebarFrame;

// The selectable part of a sidebar line: a symbol and a text on one line, tinted while selected.
class QMSidebarSelectButton final : public QPushButton {
public:
    QMSidebarSelectButton(const QString& icon, QWidget* parent);
    // The whole text, also as the accessible name.
    void setTitle(const QString& text);
    // The text cut at the end when it does not fit; the whole text stays in the tooltip and
    // the accessible name.
    void setTitleCutToFit(const QString& text);
    void setSelected(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cutToFit();
    QString m_full;
    bool m_cuts = false;
};

QLabel* makeSidebarBadge(QWidget* parent);
// The count, read out as "<what> N개".
void setSidebarCount(QLabel* badge, size_t count, const QString& what);

struct QMSidebarLine {
    int key = 0;
    QHBoxLayout* layout = nullptr;
    QMSidebarSelectButton* button = nullptr;
    QLabel* badge = nullptr;
};

struct QMSidebarCollection {
    int key = 0;    // the screen's own kind of collection
    QString title;  // cut to fit, whole in the tooltip and the accessible name
    QString icon;
    QString identifier;  // the button's object name
};

struct QMSidebarList {
    QWidget* content = nullptr;
    std::vector<QMSidebarLine> collections;  // in the order given; the caller connects them
    QVBoxLayout* folders = nullptr;          // the folder rows' column
};

// Fills the frame's scrolling list (a caption when one is given, a line per collection,
// "폴더" and the folder rows' column) and puts it in the frame's column.
QMSidebarList makeSidebarList(const QMSidebarFrame& frame, const QString& caption,
                              const std::vector<QMSidebarCollection>& collections);

// A folder's row: the folder symbol and name, its count and its "…" menu, which `fill` fills
// each time it opens. A screen's row adds what else it holds to `layout()`.
class QMSidebarFolderRow : public QWidget {
    Q_OBJECT
public:
    QPushButton* selectButton() const { return m_select; }
    QLabel* countLabel() const { return m_count; }
    QToolButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }

protected:
    QMSidebarFolderRow(const QString& menuIdentifier, std::function<void(QMenu*)> fill, QWidget* parent);
    QHBoxLayout* rowLayout() const { return m_layout; }

    QMSidebarSelectButton* m_select;
    QLabel* m_count;
    QToolButton* m_menuButton;
    QMenu* m_menu;

private:
    QHBoxLayout* m_layout;
};

// One row per folder, in the folders' order. Rows are kept by folder id: a rebuild during a
// drag never deletes the row the drag started from while the drag still runs on it.
template <class Row, class Folders, class Make, class Bind>
void syncSidebarFolderRows(QHash<QUuid, Row*>& rows, QVBoxLayout* column, const Folders& folders, Make make, Bind bind) {
    QHash<QUuid, Row*> kept;
    for (const auto& f : folders) {
        Row* row = rows.take(f.id);
        if (!row) row = make();
        bind(row, f);
        kept.insert(f.id, row);
    }
    for (Row* gone : std::as_const(rows)) {
        column->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    rows = kept;
    for (const auto& f : folders) {
        Row* row = rows.value(f.id);
        column->removeWidget(row);
        column->addWidget(row);
        row->show();
    }
}

}  // namespace qm
