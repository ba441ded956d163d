/*
 * Builds the card of one local editing tool in one folder: a header that runs the tool, a
 * favourite star, a management menu and a before-and-after sample. The tool and the folder ID
 * given at construction stay with the card and are passed along with its actions. Running,
 * reordering and renaming go through the workspace, while moving to another folder goes straight
 * to the model. Names and descriptions are read again from the model on its change signals, and
 * the menu is rebuilt each time it opens, so neither relies on a copy made earlier.
 */
#include "app/ui/editing-tools/LocalToolCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/editing-tools/EditingToolCardParts.h"
#include "editing-engine/EditingToolCategory.h"
#include "editing-tools/EditingToolsWorkspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using QMDesign::TextStyle;

namespace {

// Plain text keeps Qt from reading markup into the string. The colour goes into the label's own
// copy of the palette, so it is fixed when the label is made and does not follow a later palette
// change.
void localCardStyle(QLabel* label, const QFont& font, const QColor& color) {
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

QLabel* localCardText(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    localCardStyle(label, font, color);
    return label;
}

// "작업 전" or "작업 후" over the sample text, shown exactly as the catalogue writes it.
// Both columns start at the top, however many lines either has; a sample wider than its
// column wraps rather than being cut off at the card's edge.
QVBoxLayout* localCardSample(const QString& heading, const QString& text, QWidget* parent) {
    // Created without a parent; the layout it is added to takes ownership, while the labels belong
    // to the card.
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(localCardText(heading, QMDesign::font(TextStyle::caption, QFont::Bold), QMDesign::secondary(parent->palette()), parent));
    QLabel* sample = makeEditingToolWrappingLabel(parent);
    sample->setText(text);
    localCardStyle(sample, QMDesign::font(TextStyle::caption), parent->palette().color(QPalette::WindowText));
    column->addWidget(sample);
    // Takes up the spare height below the sample, which keeps the shorter of the two columns at
    // the top.
    column->addStretch(1);
    return column;
}

}  // namespace

// Adds a submenu with one entry for each folder that otherFolders returns for folderID. The chosen
// folder's ID goes to move, which decides what is moved, so the function itself knows nothing of
// tools.
void addEditingToolFolderMenu(QMenu* menu, EditingToolsWorkspace& workspace, const QUuid& folderID,
                              const std::function<void(const QUuid&)>& move) {
    QMenu* folders = menu->addMenu(QStringLiteral("다른 폴더로 이동"));
    for (const EditingToolFolder& f : workspace.otherFolders(folderID)) {
        // Folder names are the user's: never read as mnemonics.
        QString title = f.name;
        // Qt shows a doubled ampersand as a single one: "R&D" becomes "R&&D" here and appears as
        // "R&D", where the bare form would underline the D.
        title.replace(u'&', QStringLiteral("&&"));
        // The entry runs long after the loop, when the folder reference is gone, so the ID and the
        // move function are captured by value.
        const QUuid id = f.id;
        folders->addAction(title, menu, [move, id] { move(id); });
    }
}

// The symbol depends on the tool's category alone, so tools of one category share it. The ai case
// leaves the switch and gets the same symbol as text. With no default branch, a compiler that
// checks enum switches can point out a category added later.
QString LocalToolCard::symbolFor(LocalEditingTool tool) {
    switch (category(tool)) {
    case EditingToolCategory::text: return QStringLiteral("character");
    case EditingToolCategory::paragraph: return QStringLiteral("paragraphsign");
    case EditingToolCategory::number: return QStringLiteral("number");
    case EditingToolCategory::symbol: return QStringLiteral("quote.opening");
    case EditingToolCategory::convert: return QStringLiteral("arrow.left.arrow.right");
    case EditingToolCategory::sermon: return QStringLiteral("text.book.closed");
    case EditingToolCategory::ai: break;
    }
    return QStringLiteral("character");
}

LocalToolCard::LocalToolCard(AppModel& model, EditingToolsWorkspace& workspace, LocalEditingTool tool,
                             const QUuid& folderID, const QString& folderName, QWidget* parent)
    : EditingToolCardFrame(workspace, EditingDragItem::local(tool, folderID), parent), m_model(model), m_tool(tool),
      m_folderID(folderID) {
    // The ID comes from the drag item passed to the base class, so the star marks the same ID that
    // a drag of this card carries.
    const QString id = item().id();
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.localCard.") + rawValue(tool), QString());
    setAccessibleName(title(tool));

    auto* header = new QHBoxLayout;
    header->setSpacing(9);
    m_run = new EditingToolCardHeader(symbolFor(tool), folderName, this);
    m_run->setObjectName(QStringLiteral("scrivel.editingTools.run.") + rawValue(tool));
    // Needs this-> because the constructor's parameter of the same name hides the accessor and is
    // not captured.
    connect(m_run, &QAbstractButton::clicked, this, [this] { this->workspace().runLocalTool(m_tool); });
    header->addWidget(m_run, 1, Qt::AlignTop);
    m_star = new EditingToolFavoriteStar(workspace, id, this);
    header->addWidget(m_star, 0, Qt::AlignTop);
    m_menuButton = makeEditingToolMenuButton(this);
    // Filled just before it appears, so the folders listed and the enabled moves match the state
    // at that moment.
    connect(m_menuButton->menu(), &QMenu::aboutToShow, this, &LocalToolCard::buildMenu);
    header->addWidget(m_menuButton, 0, Qt::AlignTop);
    auto* handle = QMDesign::symbolLabel(QStringLiteral("line.3.horizontal"), 14,
                                         QMDesign::withAlpha(palette().color(QPalette::WindowText), 0.4), this);
    handle->setContentsMargins(0, 5, 0, 0);
    header->addWidget(handle, 0, Qt::AlignTop);
    content()->addLayout(header);

    const EditingToolExample sample = example(tool);
    auto* samples = new QHBoxLayout;
    samples->setContentsMargins(46, 0, 0, 0);
    samples->setSpacing(16);
    samples->addLayout(localCardSample(QStringLiteral("작업 전"), sample.before, this));
    samples->addWidget(QMDesign::symbolLabel(QStringLiteral("arrow.right"), 12, QMDesign::secondary(palette()), this), 0,
                       Qt::AlignTop);
    samples->addLayout(localCardSample(QStringLiteral("작업 후"), sample.after, this));
    // Leaves spare width at the right instead of pulling the two samples apart.
    samples->addStretch(1);
    content()->addLayout(samples);

    // Only the run button is disabled while the model is busy; this connection leaves the star and
    // the menu button alone.
    connect(&model, &AppModel::isBusyChanged, this, [this] { m_run->setEnabled(!m_model.isBusy()); });
    connect(&model, &AppModel::editingToolNamesChanged, this, &LocalToolCard::refreshTexts);
    connect(&model, &AppModel::editingToolDetailsChanged, this, &LocalToolCard::refreshTexts);
    // Each card receives this signal and compares the workspace's keyboard tool with its own, so
    // cards for other tools leave the focus where it is.
    connect(&workspace, &EditingToolsWorkspace::focusRequested, this, [this] {
        if (this->workspace().keyboardLocalTool == m_tool) m_menuButton->setFocus(Qt::OtherFocusReason);
    });
    // The signals report changes only, so the enabled state and the texts are set once by hand
    // here.
    m_run->setEnabled(!model.isBusy());
    refreshTexts();
    watchForDrags();
}

// Takes the name and description the model currently gives for the tool. The menu button shows no
// name of its own, so its tooltip and accessible name carry the tool's name and have to change
// with it.
void LocalToolCard::refreshTexts() {
    const QString name = m_model.editingName(m_tool);
    m_run->setTexts(name, m_model.editingDetail(m_tool));
    m_menuButton->setAccessibleName(name + QStringLiteral(" 도구 관리"));
    m_menuButton->setToolTip(name + QStringLiteral(" 도구 관리"));
}

QMenu* LocalToolCard::buildMenu() {
    QMenu* menu = m_menuButton->menu();
    // Without this each opening would add another set of entries below the old ones.
    menu->clear();
    EditingToolsWorkspace& w = workspace();
    // This helper is used only within the call and may hold the menu and the workspace by
    // reference or pointer. The action's own handler runs later, so it captures just the card and
    // the direction.
    const auto step = [this, &w, menu](const QString& text, const QString& symbol, ReorderDirection direction) {
        QAction* a = menu->addAction(QMDesign::symbol(symbol, palette().color(QPalette::WindowText)), text, this,
                                     [this, direction] { workspace().moveLocalTool(m_tool, m_folderID, direction); });
        // Greys out a move that is not possible from the tool's present place. The answer holds
        // for this opening and is worked out afresh at the next.
        a->setEnabled(w.canMoveLocalTool(m_tool, m_folderID, direction));
    };
    step(QStringLiteral("위로 이동"), QStringLiteral("arrow.up"), ReorderDirection::up);
    step(QStringLiteral("아래로 이동"), QStringLiteral("arrow.down"), ReorderDirection::down);
    menu->addSeparator();
    addEditingToolFolderMenu(menu, w, m_folderID,
                             [this](const QUuid& to) { m_model.moveLocalEditingTool(m_tool, to); });
    menu->addAction(QMDesign::symbol(QStringLiteral("pencil"), palette().color(QPalette::WindowText)),
                    QStringLiteral("이름·설명 변경"), this, [this] { workspace().beginRename({m_tool}); });
    return menu;
}

}  // namespace qm
