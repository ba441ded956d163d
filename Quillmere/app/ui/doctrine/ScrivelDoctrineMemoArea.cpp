/*
 * Shows the model's memo keywords as a grid of buttons and sends clicks, typing and drags back to
 * the model. State flows one way: the handlers call the model, and when it emits memosChanged,
 * sync() reads the keywords, selection, edit mode and draft again and lays everything out from
 * them. During a drag the buttons report to the model which keyword the pointer has entered, so
 * the order lives there and not in the widgets. The model is held by reference and has to outlive
 * the area.
 */
#include "app/ui/doctrine/ScrivelDoctrineMemoArea.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {
namespace {

// A keyword button that starts a drag in edit mode and reorders when a drag enters it.
class KeywordButton : public QPushButton {
public:
    KeywordButton(ScrivelOfficialDoctrineReaderModel& model, const QString& keyword, QWidget* parent)
        : QPushButton(keyword, parent), m_model(model), m_keyword(keyword) {
        setFont(QMDesign::font(QMDesign::TextStyle::callout, QFont::Medium));
        setMinimumHeight(28);
        // An explicit minimum width replaces the one derived from the text, so a long keyword
        // cannot widen its column at the cost of the others.
        setMinimumWidth(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(keyword + QStringLiteral(u" 관련 내용 모아보기"));
        setAcceptDrops(true);
        // Inside a dialog an auto-default button could be triggered by Return; here Return belongs
        // to the entry field.
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this, [this] { m_model.showKeyword(m_keyword); });
    }

    void setSelected(bool selected);

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Kept for the distance test in mouseMoveEvent(); the base class still gets the press, so
        // an ordinary click works in edit mode too.
        m_pressAt = e->position().toPoint();
        QPushButton::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // A drag needs the left button, edit mode and enough travel. With a start distance of 10,
        // a move from (10, 10) to (14, 13) counts 4 + 3 = 7 and stays an ordinary button move.
        if (!(e->buttons() & Qt::LeftButton) || !m_model.isEditingMemos() ||
            (e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
            QPushButton::mouseMoveEvent(e);
            return;
        }
        // The model may refuse the drag; it has to know the dragged keyword before any button
        // reports an entry.
        if (!m_model.beginMemoDrag(m_keyword)) return;
        // The drag swallows the mouse release, so the button would stay drawn as pressed. Doing it
        // before grab() also keeps the pressed look out of the drag picture.
        setDown(false);
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(m_keyword);
        // The drag takes ownership of the mime data, so nothing here deletes it.
        drag->setMimeData(data);
        drag->setPixmap(grab());
        // Returns only when the drag has ended. Events are still handled meanwhile, so sync() can
        // run and move this very button in the grid.
        drag->exec(Qt::MoveAction);
        m_model.performMemoDrop();  // a drop outside the buttons ends the drag too
    }
    // The reorder happens on entry and not on the drop: the model gets the keyword of the button
    // entered here and already has the dragged one from beginMemoDrag().
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (!e->mimeData()->hasText()) return;
        e->acceptProposedAction();
        m_model.memoDragEntered(m_keyword);
    }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    // Runs before exec() returns in mouseMoveEvent(), so after a drop on a button
    // performMemoDrop() is called a second time there.
    void dropEvent(QDropEvent* e) override {
        if (m_model.performMemoDrop()) e->acceptProposedAction();
        else e->ignore();
    }

private:
    ScrivelOfficialDoctrineReaderModel& m_model;
    QString m_keyword;
    QPoint m_pressAt;
};

// The delete badge: a filled circle with a cross, in the secondary colour.
class DeleteBadge : public QAbstractButton {
public:
    explicit DeleteBadge(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        // The badge can be reached with Tab, but a mouse click on it does not take the focus.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = QMDesign::secondary(palette());
        if (isDown()) fill = palette().color(QPalette::WindowText);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // Of the 16 point square, the circle fills 14 and the cross spans the middle 6. The cross
        // uses the window colour, so it looks cut out of the circle.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(palette().color(QPalette::Window), 1.6, Qt::SolidLine, Qt::RoundCap));
        const QRectF x = QRectF(rect()).adjusted(5, 5, -5, -5);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
    }
};

// Shared by the keyword buttons and the add button, so both look alike. The colours are written as
// HexArgb because the plain name() drops the alpha, which would make the faint fill and border
// opaque.
void tint(QPushButton* b, bool selected) {
    const QColor color = selected ? QMDesign::accent(b->palette()) : QMDesign::secondary(b->palette());
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 6px; border: 1px solid %1; background: %2; color: %3; padding: 0 4px; }")
                         .arg(QMDesign::withAlpha(color, 0.45).name(QColor::HexArgb),
                              QMDesign::withAlpha(color, selected ? 0.22 : 0.10).name(QColor::HexArgb),
                              selected ? QMDesign::accent(b->palette()).name() : b->palette().color(QPalette::ButtonText).name()));
}

void KeywordButton::setSelected(bool selected) { tint(this, selected); }

}  // namespace

// One grid cell: the button, with room above and to the right for the delete badge.
class ScrivelDoctrineMemoArea::Cell : public QWidget {
public:
    // The badge is a child of the cell but is left out of the layout, since it has to overlap the
    // button; place() positions it by hand. The click handler holds its own copy of the keyword
    // and a reference to the model.
    Cell(ScrivelOfficialDoctrineReaderModel& model, const QString& keyword, QWidget* parent)
        : QWidget(parent), keyword(keyword) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 5, 5, 0);
        button = new KeywordButton(model, keyword, this);
        layout->addWidget(button);
        badge = new DeleteBadge(this);
        badge->setAccessibleName(keyword + QStringLiteral(u" 메모 삭제"));
        badge->setToolTip(keyword + QStringLiteral(u" 메모 삭제"));
        connect(badge, &QAbstractButton::clicked, this, [&model, keyword] { model.removeMemo(keyword); });
        badge->hide();
    }
    // In a cell 100 wide the badge sits at x = 84, y = 0, while the button ends at x = 95 and
    // starts at y = 5, so the badge straddles its top right corner. raise() keeps it above the
    // button for drawing and clicks.
    void place() {
        badge->move(width() - badge->width(), 0);
        badge->raise();
    }

    QString keyword;
    KeywordButton* button;
    QAbstractButton* badge;

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
};

ScrivelDoctrineMemoArea::ScrivelDoctrineMemoArea(ScrivelOfficialDoctrineReaderModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("scrivel.doctrine.memos"));
    setAccessibleName(QStringLiteral(u"메모 버튼"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 10, 18, 10);
    layout->setSpacing(8);

    auto* gridHost = new QWidget(this);
    m_grid = new QGridLayout(gridHost);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(3);  // the cells keep 5 points of badge room on their right
    m_grid->setVerticalSpacing(3);
    // Equal stretch holds each column at a sixth of the width even when the only row is not full.
    for (int c = 0; c < columns; ++c) m_grid->setColumnStretch(c, 1);
    layout->addWidget(gridHost);

    m_add = new QPushButton(this);
    m_add->setIcon(QMDesign::symbol(QStringLiteral("plus"), palette().color(QPalette::ButtonText)));
    m_add->setIconSize(QSize(14, 14));
    m_add->setMinimumHeight(28);
    m_add->setMinimumWidth(10);
    m_add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_add->setAccessibleName(QStringLiteral(u"메모 버튼 추가"));
    m_add->setToolTip(QStringLiteral(u"메모 버튼 추가"));
    m_add->setAutoDefault(false);
    tint(m_add, false);
    connect(m_add, &QPushButton::clicked, this, [this] { m_model.toggleAddingMemo(); });
    m_addCell = new QWidget(gridHost);
    auto* addLayout = new QVBoxLayout(m_addCell);
    // The same margins as in Cell, so the add button lines up with the keyword buttons although it
    // has no badge.
    addLayout->setContentsMargins(0, 5, 5, 0);
    m_add->setParent(m_addCell);
    addLayout->addWidget(m_add);

    m_entryRow = new QWidget(this);
    auto* entry = new QHBoxLayout(m_entryRow);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(8);
    m_draft = new QLineEdit(m_entryRow);
    m_draft->setPlaceholderText(QStringLiteral(u"메모 버튼 이름"));
    m_draft->setAccessibleName(QStringLiteral(u"메모 버튼 이름"));
    // When sync() writes the draft into the field, the text comes back equal to the model's and
    // the guard ends the round trip.
    connect(m_draft, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != m_model.memoDraft()) m_model.setMemoDraft(t);
    });
    connect(m_draft, &QLineEdit::returnPressed, this, [this] { m_model.addMemo(); });
    m_confirm = new QPushButton(QStringLiteral(u"추가"), m_entryRow);
    m_confirm->setAutoDefault(false);
    connect(m_confirm, &QPushButton::clicked, this, [this] { m_model.addMemo(); });
    auto* cancel = new QPushButton(QStringLiteral(u"취소"), m_entryRow);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { m_model.cancelAddingMemo(); });
    entry->addWidget(m_draft, 1);
    entry->addWidget(m_confirm);
    entry->addWidget(cancel);
    layout->addWidget(m_entryRow);

    auto* hintRow = new QHBoxLayout;
    hintRow->setSpacing(8);
    m_hint = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    hintRow->addWidget(m_hint, 1);
    m_edit = new QPushButton(this);
    m_edit->setFont(QMDesign::font(QMDesign::TextStyle::subheadline));
    m_edit->setAutoDefault(false);
    connect(m_edit, &QPushButton::clicked, this, [this] { m_model.toggleEditingMemos(); });
    hintRow->addWidget(m_edit);
    layout->addLayout(hintRow);

    // The first sync() comes last because it touches all the widgets made above.
    connect(&m_model, &ScrivelOfficialDoctrineReaderModel::memosChanged, this, &ScrivelDoctrineMemoArea::sync);
    sync();
}

// value() gives null for an unknown keyword and, unlike operator[], adds no entry to the hash.
QPushButton* ScrivelDoctrineMemoArea::keywordButton(const QString& keyword) const {
    const Cell* cell = m_cells.value(keyword);
    return cell ? cell->button : nullptr;
}

// Works in three steps: drop the cells whose keyword is gone, take the remaining ones out of the
// grid, then put them back in the model's order, making cells for new keywords.
void ScrivelDoctrineMemoArea::sync() {
    const QStringList& keywords = m_model.memoKeywords();
    // Cells are kept by keyword, so a button being dragged survives a reorder.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (!keywords.contains(it.key())) {
            m_grid->removeWidget(it.value());
            it.value()->hide();
            // The removal may come from a click on this cell's own badge, so the cell must survive
            // until that handler has returned. It is hidden first because it stays a child of the
            // grid's host until then.
            it.value()->deleteLater();
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    // Only the grid positions are cleared; removeWidget() neither deletes nor hides a cell.
    for (Cell* cell : std::as_const(m_cells)) m_grid->removeWidget(cell);
    m_grid->removeWidget(m_addCell);
    int index = 0;
    for (const QString& k : keywords) {
        // A reference into the hash: a new keyword gets a null entry here, and the assignment
        // below stores the new cell in it.
        Cell*& cell = m_cells[k];
        if (!cell) cell = new Cell(m_model, k, m_grid->parentWidget());
        cell->button->setSelected(m_model.selectedKeyword() == k);
        cell->badge->setVisible(m_model.isEditingMemos());
        // With six columns, index 7 lands in row 1, column 1.
        m_grid->addWidget(cell, index / columns, index % columns);
        // A child added to a parent that is already visible starts hidden, so a new cell needs
        // this call.
        cell->show();
        ++index;
    }
    // The add button takes the slot after the last keyword: row 0, column 0 with no keywords, and
    // row 1, column 0 with six.
    m_grid->addWidget(m_addCell, index / columns, index % columns);

    m_entryRow->setVisible(m_model.isAddingMemo());
    // Writing an equal text would still move the cursor to the end, which would disturb typing in
    // the middle of the draft.
    if (m_draft->text() != m_model.memoDraft()) m_draft->setText(m_model.memoDraft());
    m_confirm->setEnabled(m_model.canAddMemo());
    const bool editing = m_model.isEditingMemos();
    m_hint->setText(editing ? QStringLiteral(u"드래그하여 순서를 바꾸거나 ×로 삭제할 수 있습니다.")
                            : QStringLiteral(u"메모를 추가해 관련 조문을 모아볼 수 있습니다."));
    m_edit->setText(editing ? QStringLiteral(u"완료") : QStringLiteral(u"편집"));
    m_edit->setAccessibleName(m_edit->text());
}

}  // namespace qm
