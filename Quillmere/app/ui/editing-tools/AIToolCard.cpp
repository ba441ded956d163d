/*
 * Shows one AI tool as a card and passes clicks on to the workspace, which runs the tool, opens
 * its options, moves it or starts a rename. The card keeps no copy of the tool's name, the busy
 * state or which tool is expanded: three refresh methods read these again when the model or
 * workspace signals a change. The constructor builds the fixed parts and then calls all three for
 * the first state. Only the options area comes and goes later, in refreshOpen(), and the menu's
 * entries are built anew each time it is about to show.
 */
#include "app/ui/editing-tools/AIToolCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/editing-tools/AIOptionControl.h"
#include "app/ui/editing-tools/LocalToolCard.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "suite-ui/VantorActivityIndicator.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {

using QMDesign::TextStyle;

namespace {

// Makes a filled button for the run row. Its colours are fixed in the style sheet when it is
// created, with the accent at 40 percent opacity while disabled.
QPushButton* aiCardRunButton(const QString& text, const QString& symbol, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setDefault(false);
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter could then
    // start an AI run from another field.
    button->setAutoDefault(false);
    button->setFont(QMDesign::font(TextStyle::callout, QFont::DemiBold));
    const QColor accent = QMDesign::accent(parent->palette());
    button->setIcon(QMDesign::symbol(symbol, Qt::white));
    // The prominent look: white on the accent colour (a lighter accent while disabled).
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 6px;"
                                         " padding: 4px 10px; }"
                                         " QPushButton:disabled { background: %2; }"
                                         " QPushButton:focus { border: 2px solid %3; }")
                              .arg(accent.name(), QMDesign::withAlpha(accent, 0.4).name(QColor::HexArgb),
                                   accent.darker(140).name()));
    return button;
}

}  // namespace

AIToolCard::AIToolCard(AppModel& model, EditingToolsWorkspace& workspace, AIToolKind tool, const QUuid& folderID,
                       const QString& folderName, QWidget* parent)
    : EditingToolCardFrame(workspace, EditingDragItem::ai(tool, folderID), parent), m_model(model), m_tool(tool),
      m_folderID(folderID) {
    const QString raw = rawValue(tool);
    QMDesign::identify(this, QStringLiteral("scrivel.editingTools.aiCard.") + raw, QString());
    setAccessibleName(raw);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_header = new EditingToolCardHeader(icon(tool), folderName, this);
    m_header->setObjectName(QStringLiteral("scrivel.editingTools.aiOptions.") + raw);
    m_chevron = new QLabel(this);
    m_chevron->setContentsMargins(0, 5, 0, 0);
    m_header->setTrailing(m_chevron);
    // Written as this->workspace() because the constructor's parameter of the same name hides the
    // method here. The lambda runs long after the constructor has returned, so it asks the frame
    // for the workspace instead of capturing the parameter.
    connect(m_header, &QAbstractButton::clicked, this, [this] { this->workspace().toggleAIOptions(m_tool); });
    header->addWidget(m_header, 1, Qt::AlignTop);
    m_star = new EditingToolFavoriteStar(workspace, item().id(), this);
    header->addWidget(m_star, 0, Qt::AlignTop);
    m_menuButton = makeEditingToolMenuButton(this);
    // Rebuilding just before the menu shows lets the move entries reflect the tool's position at
    // that moment, so reordering needs no signal to this card.
    connect(m_menuButton->menu(), &QMenu::aboutToShow, this, &AIToolCard::buildMenu);
    header->addWidget(m_menuButton, 0, Qt::AlignTop);
    content()->addLayout(header);

    auto* run = new QHBoxLayout;
    if (allowsProposalMode(tool)) {
        run->setSpacing(8);
        const struct {
            const char* text;
            const char* symbol;
            AIProposalMode mode;
        } modes[] = {{"전체 수정 제안", "wand.and.stars", AIProposalMode::whole},
                     {"괄호로 수정사항 제안", "checkmark.circle.fill", AIProposalMode::inline_}};
        for (const auto& m : modes) {
            auto* button = aiCardRunButton(QString::fromUtf8(m.text), QString::fromLatin1(m.symbol), this);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Copied out of the loop variable, which refers to an array that ends with this block;
            // the click handler keeps the value for itself.
            const AIProposalMode mode = m.mode;
            connect(button, &QPushButton::clicked, this, [this, mode] { this->workspace().runAITool(m_tool, mode); });
            run->addWidget(button, 1);
            m_runButtons << button;
        }
        // A button's minimum follows its own title, so the longer title would take more of the
        // row; with one minimum for both, the row always divides equally.
        int widest = 0;
        // Two passes are needed, since the widest button is known only after all have been
        // measured. With minimum widths of 110 and 150, both buttons end up with 150.
        for (QPushButton* button : m_runButtons) widest = std::max(widest, button->minimumSizeHint().width());
        for (QPushButton* button : m_runButtons) button->setMinimumWidth(widest);
    } else {
        run->addStretch(1);
        auto* button = aiCardRunButton(QStringLiteral("실행"), QStringLiteral("sparkles"), this);
        button->setAccessibleName(QStringLiteral("실행"));
        // std::nullopt tells the workspace that this tool has no proposal mode to choose from.
        connect(button, &QPushButton::clicked, this, [this] { this->workspace().runAITool(m_tool, std::nullopt); });
        // While busy the button shows the progress indicator in place of its title.
        m_spinner = new VantorActivityIndicator(14, button);
        m_spinner->setAccessibleName(QString());  // the button keeps its own name
        // The layout belongs to the button itself, so the indicator sits centred on its face
        // instead of beside it in the row.
        auto* inside = new QHBoxLayout(button);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(m_spinner, 0, Qt::AlignCenter);
        // Measured while the title is still there. refreshBusy() empties title and icon during a
        // run, and without this minimum the button would shrink and the row would shift.
        button->setMinimumWidth(button->sizeHint().width());
        run->addWidget(button);
        m_runButtons << button;
    }
    content()->addLayout(run);

    connect(&model, &AppModel::isBusyChanged, this, &AIToolCard::refreshBusy);
    connect(&model, &AppModel::editingToolNamesChanged, this, &AIToolCard::refreshTexts);
    connect(&model, &AppModel::editingToolDetailsChanged, this, &AIToolCard::refreshTexts);
    connect(&workspace, &EditingToolsWorkspace::expandedAIOptionToolChanged, this, &AIToolCard::refreshOpen);
    // The request goes out to all listeners; a card reacts only if the workspace's keyboard tool
    // is its own, and puts the focus on its menu button.
    connect(&workspace, &EditingToolsWorkspace::focusRequested, this, [this] {
        if (this->workspace().keyboardAITool == m_tool) m_menuButton->setFocus(Qt::OtherFocusReason);
    });
    // These calls come after the run row is built because refreshBusy() works on m_runButtons and
    // m_spinner. refreshOpen() may add the options area at once, when the tool is already expanded
    // as the card is created.
    refreshTexts();
    refreshBusy();
    refreshOpen();
    watchForDrags();
}

// Compares the tool alone and not the folder, so two cards showing the same tool in different
// folders would both count as open.
bool AIToolCard::isOpen() const { return workspace().expandedAIOptionTool() == m_tool; }

void AIToolCard::refreshTexts() {
    const QString name = m_model.editingName(m_tool);
    m_header->setTexts(name, m_model.editingDetail(m_tool));
    m_header->setToolTip(QString());  // the header opens the options; it explains nothing
    m_menuButton->setAccessibleName(name + QStringLiteral(" AI 도구 관리"));
    m_menuButton->setToolTip(name + QStringLiteral(" AI 도구 관리"));
}

// Disables the run row while the model is busy, whichever tool caused it. Cards with two proposal
// buttons have no indicator and keep their titles.
void AIToolCard::refreshBusy() {
    const bool busy = m_model.isBusy();
    for (QPushButton* button : m_runButtons) button->setEnabled(!busy);
    if (m_spinner) {
        // m_spinner is created only together with the single run button, so the list is not empty
        // here and its first entry is the button that holds the indicator.
        QPushButton* button = m_runButtons.front();
        button->setText(busy ? QString() : QStringLiteral("실행"));
        button->setIcon(busy ? QIcon() : QMDesign::symbol(QStringLiteral("sparkles"), Qt::white));
        m_spinner->setVisible(busy);
    }
}

// Brings the chevron, the spoken state and the options area in line with isOpen(). The area is
// built on the first call that finds the card open and removed on the first that finds it closed;
// calls in between leave it alone, so a signal that changes nothing for this card does not discard
// the field the user is typing in.
void AIToolCard::refreshOpen() {
    const bool open = isOpen();
    const QColor secondary = QMDesign::secondary(palette());
    // The pixmap is requested with the widget's device pixel ratio so that the 12-point symbol
    // stays sharp on high-density screens.
    m_chevron->setPixmap(QMDesign::symbol(open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), secondary)
                             .pixmap(QSize(12, 12), devicePixelRatioF()));
    m_header->setAccessibleDescription(open ? QStringLiteral("옵션 펼쳐짐") : QStringLiteral("옵션 접힘"));
    if (open && !m_optionsArea) {
        m_optionsArea = new QWidget(this);
        auto* column = new QVBoxLayout(m_optionsArea);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* divider = new QFrame(m_optionsArea);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::WindowText, QMDesign::separator(palette()));
        divider->setPalette(pal);
        column->addWidget(divider);
        auto* heading = new QLabel(optionTitle(m_tool), m_optionsArea);
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(QMDesign::font(TextStyle::subheadline, QFont::Bold));
        column->addWidget(heading);
        m_options = new AIOptionControl(m_model, workspace(), m_tool, m_optionsArea);
        // The heading labels the picker or the request field for assistive technology.
        if (m_options->picker()) heading->setBuddy(m_options->picker());
        else if (m_options->requestField()) heading->setBuddy(m_options->requestField());
        column->addWidget(m_options);
        content()->addWidget(m_optionsArea);
        m_optionsArea->show();  // a child added to a shown card waits for an explicit show
        // Called again because the option widgets did not exist when the constructor made its own
        // call.
        watchForDrags();
    } else if (!open && m_optionsArea) {
        // Hiding takes the area out of the layout's space at once, while deleteLater() waits for
        // the event loop, so a widget inside it that is still handling an event is not destroyed
        // under its own call. Both pointers are cleared right away: optionControl() then reports
        // none, and opening again before the deletion builds a new area. The option control is a
        // child of the area and is deleted with it.
        m_optionsArea->hide();
        m_optionsArea->deleteLater();
        m_optionsArea = nullptr;
        m_options = nullptr;
    }
    contentChanged();
}

// Empties the button's existing menu and fills it again, so the same QMenu object is returned on
// every call and stays connected to aboutToShow.
QMenu* AIToolCard::buildMenu() {
    QMenu* menu = m_menuButton->menu();
    menu->clear();
    EditingToolsWorkspace& w = workspace();
    const QColor text = palette().color(QPalette::WindowText);
    // Adds one move entry and disables it when the workspace cannot move the tool that way. The
    // helper may capture by reference because it is used only within this call; the action's own
    // handler runs later and therefore captures direction by value.
    const auto step = [&](const QString& title, const QString& symbol, ReorderDirection direction) {
        QAction* a = menu->addAction(QMDesign::symbol(symbol, text), title, this,
                                     [this, direction] { workspace().moveAITool(m_tool, m_folderID, direction); });
        a->setEnabled(w.canMoveAITool(m_tool, m_folderID, direction));
    };
    step(QStringLiteral("위로 이동"), QStringLiteral("arrow.up"), ReorderDirection::up);
    step(QStringLiteral("아래로 이동"), QStringLiteral("arrow.down"), ReorderDirection::down);
    menu->addSeparator();
    menu->addAction(QMDesign::symbol(QStringLiteral("slider.horizontal.3"), text), QStringLiteral("프롬프트 수정"), this,
                    [this] { workspace().configureAITool(m_tool); });
    menu->addSeparator();
    // A folder choice goes directly to the model with the tool and the chosen folder's id, unlike
    // the steps above, which go through the workspace and also name the current folder.
    addEditingToolFolderMenu(menu, w, m_folderID, [this](const QUuid& to) { m_model.moveAIEditingTool(m_tool, to); });
    menu->addAction(QMDesign::symbol(QStringLiteral("pencil"), text), QStringLiteral("이름·설명 변경"), this,
                    [this] { workspace().beginRename({m_tool}); });
    return menu;
}

}  // namespace qm
