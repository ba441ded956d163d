/*
 * Builds a document window around one rich-text editor and keeps its line-spacing controls in step
 * with the paragraph at the cursor. The field, the presets and the stepper all feed
 * applyLineSpacing, which changes the paragraph format; showCurrentLineSpacing then writes the
 * result back with their signals blocked. The constructor places the editor in one of three ways:
 * beside a button panel, inside a pane with an altered accessible parent, or directly as the
 * central widget. For the altered parent, a registered frame and a pane interface made by a
 * factory find each other through a shared static id.
 */
#include "TestHostWindow.h"
#include "RichPasteEdit.h"
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QSplitter>
#include <QVBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

namespace {
constexpr int kMinSpacing = 50;
constexpr int kMaxSpacing = 500;
constexpr int kDetachedFrameShortfall = 25;

// The second frame: no parent, the document pane its only child, the window's name and state,
// and Writer's shorter extents: its frame of that kind leaves out 25 px of the window.
class DetachedFrame : public QAccessibleObject {
public:
    // The token gives this interface a QObject of its own; passing the window there would tie it
    // to the object that already has the window's interface. The window is kept apart, only to be
    // asked for title, state and extents.
    DetachedFrame(QObject* token, QWidget* window, QWidget* pane)
        : QAccessibleObject(token), m_window(window), m_pane(pane) {}
    QAccessibleInterface* parent() const override { return nullptr; }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        // Asking Qt for the pane's interface goes through the installed factory, so the child
        // returned is a DetachedPane whose parent() leads back here.
        return index == 0 ? QAccessible::queryAccessibleInterface(m_pane) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == m_pane ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_window->windowTitle() : QString(); }
    QAccessible::State state() const override { return QAccessible::queryAccessibleInterface(m_window)->state(); }
    QRect rect() const override {
        // Only the bottom edge moves: a window 900 by 600 is reported as 900 by 575 with the same
        // top left corner.
        return QAccessible::queryAccessibleInterface(m_window)->rect().adjusted(0, 0, 0, -kDetachedFrameShortfall);
    }

private:
    QWidget* m_window;
    QWidget* m_pane;
};

// The document pane, whose parent is the second frame rather than the window.
class DetachedPane : public QAccessibleWidget {
public:
    explicit DetachedPane(QWidget* pane) : QAccessibleWidget(pane, QAccessible::Pane) {}
    QAccessibleInterface* parent() const override { return QAccessible::accessibleInterface(s_frame); }
    // Zero means that no frame is registered, and the factory then declines. The id is static, so
    // it is shared by the whole process and names the frame registered last.
    static inline QAccessible::Id s_frame = 0;
};

// Returning null lets Qt go on to its other factories, so every other widget keeps its usual
// interface. The isWidgetType test is what makes the static_cast valid.
QAccessibleInterface* detachedPaneFactory(const QString&, QObject* object) {
    if (DetachedPane::s_frame && object && object->objectName() == QLatin1String("detachedPane") && object->isWidgetType())
        return new DetachedPane(static_cast<QWidget*>(object));
    return nullptr;
}

QToolButton* addButton(QToolBar* bar, const QString& text) {
    auto* button = new QToolButton(bar);
    button->setText(text);
    button->setAccessibleName(text);
    button->setFocusPolicy(Qt::NoFocus);  // clicking must not take the focus from the editor
    bar->addWidget(button);
    return button;
}
}  // namespace

TestHostWindow::TestHostWindow(const TestHostLayout& layout, QWidget* parent)
    : QMainWindow(parent), m_defaultLineSpacing(layout.defaultLineSpacing) {
    setWindowTitle(QStringLiteral("테스트 문서"));
    resize(layout.panelButtons > 0 ? 1300 : 900, 600);

    auto* bar = addToolBar(QStringLiteral("서식"));
    bar->setObjectName("toolbar");
    bar->setAccessibleName(QStringLiteral("서식"));
    bar->setMovable(false);
    QToolButton* paste = addButton(bar, QStringLiteral("붙이기"));
    QToolButton* copy = addButton(bar, QStringLiteral("복사하기"));
    bar->addSeparator();

    m_spacingField = new QLineEdit(bar);
    m_spacingField->setObjectName("lineSpacing");
    m_spacingField->setAccessibleName(QStringLiteral("줄 간격"));
    // While the text is outside the range, pressing Return does not emit editingFinished, so a
    // typed 30 is not applied that way.
    m_spacingField->setValidator(new QIntValidator(kMinSpacing, kMaxSpacing, m_spacingField));
    m_spacingField->setFixedWidth(60);
    bar->addWidget(m_spacingField);
    bar->addWidget(new QLabel(QStringLiteral("%"), bar));

    m_spacingPresets = new QComboBox(bar);
    m_spacingPresets->setAccessibleName(QStringLiteral("줄 간격 목록"));
    // The number is stored as item data as well as text, because the activated handler and
    // findData both work on the data.
    for (int p : {100, 130, 160, 180, 200}) m_spacingPresets->addItem(QString::number(p), p);
    bar->addWidget(m_spacingPresets);

    m_spacingStepper = new QSpinBox(bar);
    m_spacingStepper->setAccessibleName(QStringLiteral("줄 간격 조절"));
    m_spacingStepper->setRange(kMinSpacing, kMaxSpacing);
    m_spacingStepper->setSingleStep(10);
    bar->addWidget(m_spacingStepper);

    m_editor = new RichPasteEdit(this);
    m_editor->setObjectName("editor");
    m_editor->setAccessibleName(QStringLiteral("본문"));
    m_editor->setAcceptRichText(true);
    // The panel wins when both options are set: detachedFrame is looked at only without panel
    // buttons.
    if (layout.panelButtons > 0) {
        // Panel first, the editor two containers down: a search by levels meets every panel
        // button before the editor.
        auto* split = new QSplitter(this);
        auto* panel = new QWidget(split);
        panel->setAccessibleName(QStringLiteral("스타일"));
        auto* grid = new QGridLayout(panel);
        for (int i = 0; i < layout.panelButtons; ++i) {
            auto* b = new QToolButton(panel);
            b->setText(QString::number(i + 1));
            b->setAccessibleName(QStringLiteral("스타일 %1").arg(i + 1));
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(18, 14);
            // Twenty buttons to a row: i = 45, labelled 46, lands in row 2, column 5, counting
            // from zero.
            grid->addWidget(b, i / 20, i % 20);
        }
        auto* outer = new QFrame(split);
        auto* outerLayout = new QVBoxLayout(outer);
        auto* inner = new QFrame(outer);
        outerLayout->addWidget(inner);
        auto* innerLayout = new QVBoxLayout(inner);
        m_editor->setParent(inner);
        innerLayout->addWidget(m_editor);
        split->addWidget(panel);
        split->addWidget(outer);
        split->setStretchFactor(1, 1);
        setCentralWidget(split);
    } else if (layout.detachedFrame) {
        auto* pane = new QFrame(this);
        // The factory recognises the pane by this exact name, so the two must change together.
        pane->setObjectName("detachedPane");
        auto* paneLayout = new QVBoxLayout(pane);
        m_editor->setParent(pane);
        paneLayout->addWidget(m_editor);
        setCentralWidget(pane);
        auto* token = new QObject(this);
        // The frame's id must be stored before anything asks for the pane's interface, since the
        // factory declines while it is zero and Qt caches the interface it first creates for an
        // object.
        DetachedPane::s_frame = QAccessible::registerAccessibleInterface(new DetachedFrame(token, this, pane));
        QAccessible::installFactory(detachedPaneFactory);
    } else {
        setCentralWidget(m_editor);
    }
    applyLineSpacing(m_defaultLineSpacing);

    connect(paste, &QToolButton::clicked, m_editor, &QTextEdit::paste);
    connect(copy, &QToolButton::clicked, m_editor, &QTextEdit::copy);
    connect(m_editor, &QTextEdit::copyAvailable, copy, &QToolButton::setEnabled);
    // copyAvailable reports only changes, so the button has to start out disabled to match an
    // editor without a selection.
    copy->setEnabled(false);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TestHostWindow::showCurrentLineSpacing);
    connect(m_spacingField, &QLineEdit::editingFinished, this,
            [this] { applyLineSpacing(m_spacingField->text().toInt()); });
    connect(m_spacingPresets, &QComboBox::activated, this,
            [this](int i) { applyLineSpacing(m_spacingPresets->itemData(i).toInt()); });
    // Unlike activated, which needs a user's choice, valueChanged also fires on setValue from
    // code; showCurrentLineSpacing therefore has to block it.
    connect(m_spacingStepper, &QSpinBox::valueChanged, this, &TestHostWindow::applyLineSpacing);
    showCurrentLineSpacing();
    m_editor->setFocus();
}

QString TestHostWindow::documentHtml() const { return m_editor->document()->toHtml(); }

void TestHostWindow::setBold(int from, int to) {
    QTextCursor cursor(m_editor->document());
    // characterCount includes the final paragraph separator, so "abcd" counts 5 and the last valid
    // position is 4; a range 2 to 9 is cut to 2 to 4.
    const int end = m_editor->document()->characterCount() - 1;
    cursor.setPosition(qBound(0, from, end));
    cursor.setPosition(qBound(0, to, end), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(format);
}

void TestHostWindow::setInitialText(const QString& text, int from, int to) {
    m_editor->setPlainText(text);
    QTextCursor all(m_editor->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_defaultLineSpacing, QTextBlockFormat::ProportionalHeight);
    // Merging over the whole document gives each paragraph of the new text the default spacing,
    // not just the one at the cursor.
    all.mergeBlockFormat(format);
    QTextCursor cursor(m_editor->document());
    const int end = m_editor->document()->characterCount() - 1;
    cursor.setPosition(qBound(0, from, end));
    cursor.setPosition(qBound(0, to, end), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}

void TestHostWindow::showCurrentLineSpacing() {
    const QTextBlockFormat format = m_editor->textCursor().blockFormat();
    // Any other line height type, single spacing included, is shown as 100.
    const int percent = format.lineHeightType() == QTextBlockFormat::ProportionalHeight
                            ? qRound(format.lineHeight())
                            : 100;
    // Without the blockers, moving the cursor into a paragraph with another spacing would make the
    // stepper call applyLineSpacing, and merely visiting text would reformat it, across the whole
    // selection if there is one.
    const QSignalBlocker b1(m_spacingField), b2(m_spacingPresets), b3(m_spacingStepper);
    m_spacingField->setText(QString::number(percent));
    m_spacingStepper->setValue(percent);
    // A value that is no preset, such as 170, gives index -1, which leaves the pop-up with nothing
    // chosen.
    m_spacingPresets->setCurrentIndex(m_spacingPresets->findData(percent));
}

// Out-of-range values are dropped without touching the document, including the 0 that toInt gives
// for unreadable text. Otherwise each paragraph the selection touches gets the new line height,
// and merging keeps its other block properties such as alignment.
void TestHostWindow::applyLineSpacing(int percent) {
    if (percent < kMinSpacing || percent > kMaxSpacing) return;
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    QTextCursor cursor = m_editor->textCursor();
    cursor.mergeBlockFormat(format);
    // A format change does not move the cursor, so cursorPositionChanged cannot be relied on to
    // update the other two controls.
    showCurrentLineSpacing();
}
