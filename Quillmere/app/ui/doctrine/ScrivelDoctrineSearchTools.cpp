/*
 * Offers two switches, for the search box and for the memos, and a search row with field, counter
 * and step buttons. User input only calls the model, which keeps the query, the matches and both
 * switch states. Its searchChanged and memosChanged signals both lead to sync(), which writes that
 * state back into the widgets. The memo area itself is not built here; its switch merely sets the
 * model's flag. The model is held by reference and must outlive this widget.
 */
#include "app/ui/doctrine/ScrivelDoctrineSearchTools.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMPressableToggle.h"
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {
namespace {

// A switch that shows its state: tinted with the accent while on. Assistive tools press or
// toggle it as a click does, so the box opens with the switch.
QPushButton* toggle(const QString& title, const QString& identifier, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    // Goes with the clicked handlers in the constructor: those listen to clicks, so a bare change
    // of the check mark would not reach the model.
    QMDesign::pressActsAsClick(b);
    QMDesign::identify(b, identifier, title);
    b->setCheckable(true);
    const QPalette& p = parent->palette();
    const QColor accent = QMDesign::accent(p);
    const QColor idle = QMDesign::secondary(p);
    // The focus border is one point thicker and the padding one point smaller, so the button keeps
    // its size: 1 + 8 and 2 + 7 both make 9 at the sides, 1 + 3 and 2 + 2 both make 4 above and
    // below. The focus rule stands last, so its border also wins on a checked button.
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 8px; border-radius: 6px; border: 1px solid %1; background: %2; }"
                                    "QPushButton:checked { border: 1px solid %3; background: %4; color: %5; }"
                                    "QPushButton:focus { border: 2px solid %5; padding: 2px 7px; }")
                         .arg(QMDesign::withAlpha(idle, 0.35).name(QColor::HexArgb),
                              QMDesign::withAlpha(idle, 0.08).name(QColor::HexArgb),
                              QMDesign::withAlpha(accent, 0.6).name(QColor::HexArgb),
                              QMDesign::withAlpha(accent, 0.22).name(QColor::HexArgb), accent.name()));
    b->setAutoDefault(false);
    b->setMinimumHeight(24);
    // Together with the equal stretch in the toggle row this gives both switches half the width.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QToolButton* stepButton(const QString& symbol, const QString& fallback, const QString& name, const QString& identifier,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    QMDesign::identify(b, identifier, name);
    const QIcon icon = QMDesign::symbol(symbol, parent->palette().color(QPalette::ButtonText));
    // When the symbol gives no icon, the fallback character keeps the button from being blank.
    if (icon.isNull()) b->setText(fallback);
    else b->setIcon(icon);
    b->setToolTip(name);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

ScrivelDoctrineSearchTools::ScrivelDoctrineSearchTools(ScrivelOfficialDoctrineReaderModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* toggles = new QHBoxLayout;
    toggles->setContentsMargins(8, 0, 8, 0);
    toggles->setSpacing(8);
    m_searchToggle = toggle(QStringLiteral(u"조문 검색"), QStringLiteral("scrivel.doctrine.search.toggle"), this);
    m_memoToggle = toggle(QStringLiteral(u"메모"), QStringLiteral("scrivel.doctrine.memos.toggle"), this);
    toggles->addWidget(m_searchToggle, 1);
    toggles->addWidget(m_memoToggle, 1);
    layout->addLayout(toggles);
    // The new state is the opposite of the model's, not the button's own check mark, which the
    // click has already flipped. sync() then sets the mark from the model.
    connect(m_searchToggle, &QPushButton::clicked, this, [this] { m_model.setShowsSearch(!m_model.showsSearch()); });
    connect(m_memoToggle, &QPushButton::clicked, this, [this] { m_model.setShowsMemos(!m_model.showsMemos()); });

    // The search box: a rounded field on the text background with a faint outline.
    auto* box = new QFrame(this);
    m_box = box;
    box->setObjectName(QStringLiteral("scrivel.doctrine.search.box"));
    // The dots of the object name are escaped, because a bare dot in a style sheet selector begins
    // a class name. Selecting by name also keeps the border and background off the widgets inside
    // the box.
    box->setStyleSheet(QStringLiteral("#scrivel\\.doctrine\\.search\\.box { background: %1; border: 1px solid %2; border-radius: 7px; }")
                           .arg(QMDesign::surface(palette()).name(),
                                QMDesign::withAlpha(QMDesign::secondary(palette()), 0.25).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    m_field = new QLineEdit(box);
    QMDesign::identify(m_field, QStringLiteral("scrivel.doctrine.search.field"), QStringLiteral(u"검색어를 입력하세요"));
    m_field->setPlaceholderText(QStringLiteral(u"검색어를 입력하세요"));
    m_field->setFrame(false);
    m_field->setFont(QMDesign::font(QMDesign::TextStyle::subheadline));
    // Lets the box's background show through, so field, counter and buttons look like one control.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Any change of the text searches (typing, paste, assistive tools); sync()'s own write comes back equal.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != m_model.query()) m_model.setQuery(t);
    });
    // Return steps to the next match, just as the right button does; the search itself has already
    // run while typing.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_model.moveSearch(1); });
    row->addWidget(m_field, 1);
    m_counter = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, box);
    // Room for "999 / 999", so the row does not jump while stepping.
    m_counter->setMinimumWidth(m_counter->fontMetrics().horizontalAdvance(QStringLiteral("999 / 999")));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counter->setObjectName(QStringLiteral("scrivel.doctrine.search.counter"));
    row->addWidget(m_counter);
    m_previous = stepButton(QStringLiteral("chevron.left"), QStringLiteral("‹"), QStringLiteral(u"이전 검색 결과"),
                            QStringLiteral("scrivel.doctrine.search.previous"), box);
    m_next = stepButton(QStringLiteral("chevron.right"), QStringLiteral("›"), QStringLiteral(u"다음 검색 결과"),
                        QStringLiteral("scrivel.doctrine.search.next"), box);
    connect(m_previous, &QToolButton::clicked, this, [this] { m_model.moveSearch(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_model.moveSearch(1); });
    row->addWidget(m_previous);
    row->addWidget(m_next);
    layout->addWidget(box);

    // Both signals are needed because sync() reads both switch states, and the two flags belong to
    // different parts of the model.
    connect(&m_model, &ScrivelOfficialDoctrineReaderModel::searchChanged, this, &ScrivelDoctrineSearchTools::sync);
    connect(&m_model, &ScrivelOfficialDoctrineReaderModel::memosChanged, this, &ScrivelDoctrineSearchTools::sync);
    sync();
}

// Safe to run after any change: setChecked() does not emit clicked, so the switch handlers do not
// run again, and the field is written only when it differs.
void ScrivelDoctrineSearchTools::sync() {
    m_searchToggle->setChecked(m_model.showsSearch());
    m_memoToggle->setChecked(m_model.showsMemos());
    m_box->setVisible(m_model.showsSearch());
    // Setting an equal text would move the cursor to the end while the user is typing in the
    // middle of the query.
    if (m_field->text() != m_model.query()) m_field->setText(m_model.query());
    m_counter->setText(m_model.counterText());
    // With no matches there is nothing to step to, so both step buttons are disabled.
    const bool any = !m_model.searchMatches().empty();
    m_previous->setEnabled(any);
    m_next->setEnabled(any);
}

}  // namespace qm
