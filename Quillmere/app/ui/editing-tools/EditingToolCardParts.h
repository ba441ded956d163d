#pragma once
// What the local and the AI tool card share: the icon tile, the header with the tool's name,
// description and folder, the favourite star, and the card frame itself, which is the drag
// source and a drop target and keeps the screen's common card height.
#include "editing-tools/EditingDragItem.h"
#include "app/ui/components/QMCard.h"
#include <QAbstractButton>
#include <QToolButton>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace qm {

class EditingToolsWorkspace;
class EditingNativeDropTarget;

// The 38 × 38 symbol tile in front of a tool's name.
QWidget* makeEditingToolIcon(const QString& symbol, QWidget* parent);

// A word-wrapping label for card texts: it keeps its height for each width it was asked
// about until its text or font changes (every relayout of the grid asks every card again).
QLabel* makeEditingToolWrappingLabel(QWidget* parent);

// The card's "…" button: a flat button that opens its (empty) menu at once, without the arrow.
QToolButton* makeEditingToolMenuButton(QWidget* card);

// A plain button whose face is the icon tile, the shown name (headline), the shown
// description (caption, at most two lines) and the folder label; a trailing widget may follow.
class EditingToolCardHeader : public QAbstractButton {
    Q_OBJECT
public:
    EditingToolCardHeader(const QString& symbol, const QString& folderName, QWidget* parent = nullptr);
    void setTexts(const QString& name, const QString& detail);
    void setTrailing(QWidget* trailing);
    QString shownName() const;
    QString shownDetail() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    QLabel* m_name;
    QLabel* m_detail;
};

// The star: "star.fill" in yellow for a favourite, else "star"; named and explained by what
// a click does ("즐겨찾기 해제" / "즐겨찾기 추가").
class EditingToolFavoriteStar : public QToolButton {
    Q_OBJECT
public:
    EditingToolFavoriteStar(EditingToolsWorkspace& workspace, QString toolID, QWidget* parent = nullptr);
    void refresh();

private:
    EditingToolsWorkspace& m_workspace;
    QString m_toolID;
};

// The card: QMCard with 13 points of padding, a faint outline, the common height, the drag
// look, the whole card as drag source and itself as a drop target.
class EditingToolCardFrame : public QMCard {
    Q_OBJECT
public:
    EditingToolCardFrame(EditingToolsWorkspace& workspace, const EditingDragItem& item, QWidget* parent = nullptr);
    const EditingDragItem& item() const { return m_item; }
    EditingNativeDropTarget* dropTarget() const { return m_dropTarget; }
    QVBoxLayout* content() const { return m_content; }
    // Refits the card after its content changed (the AI options opening or closing).
    void contentChanged() { reportHeight(); }
    // Starts a drag from a press and move on any of the card's widgets (call after adding some).
    void watchForDrags();
    // Starts the drag as a move from the card would (without the pointer).
    bool startDrag();

protected:
    EditingToolsWorkspace& workspace() const { return m_workspace; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QString decorationKey() const override;
    void paintDecoration(QPainter& painter) const override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QColor outlineColor() const;
    void applyAppearance();
    void applyHeight();
    void reportHeight();
    int naturalHeight() const;

    EditingToolsWorkspace& m_workspace;
    EditingDragItem m_item;
    QWidget* m_body;  // faded while it is the dragged card
    QVBoxLayout* m_content;
    EditingNativeDropTarget* m_dropTarget;
    QPoint m_pressPosition;
    bool m_pressed = false;
};

}  // namespace qm
