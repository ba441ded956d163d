/*
 * Offers a query field over a list of hits and opens a clicked hit through the shared model. The
 * list model keeps no copy of the results: it reads them from the shared model on each call, so it
 * has to be reset whenever they change. The delegate measures and paints rows with the same line
 * breaking function, so that both follow the same rules. Query text flows both ways between field
 * and model, with comparisons that stop it from echoing.
 */
#include "doctrine-ui/DoctrineDisciplineView/SearchScreen.h"

#include "doctrine-ui/DoctrineDisciplineModel.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTextLayout>
#include <QVBoxLayout>

namespace doctrine {

namespace {
constexpr int searchRowPadding = 6;
constexpr int searchLineGap = 4;
}  // namespace

DoctrineSearchResultsModel::DoctrineSearchResultsModel(DoctrineSharedModel model, QObject* parent)
    : QAbstractListModel(parent), m_model(std::move(model)) {}

int DoctrineSearchResultsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_model->searchResults().size());
}

QVariant DoctrineSearchResultsModel::data(const QModelIndex& index, int role) const {
    const auto& results = m_model->searchResults();
    // The results can shrink before the view hears of it, so an index from the old list may point
    // past the end.
    if (!index.isValid() || size_t(index.row()) >= results.size()) return {};
    const auto& r = results[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return r.excerpt;
    case locatorRole: return r.sourcePosition.locator;
    // The delegate paints the locator itself, so a screen reader gets it only through this
    // combined text.
    case Qt::AccessibleTextRole: return r.excerpt + QStringLiteral(", ") + r.sourcePosition.locator;
    default: return {};
    }
}

// The data has already changed in the shared model; the empty pair only makes attached views drop
// their indexes and ask again.
void DoctrineSearchResultsModel::reset() {
    beginResetModel();
    endResetModel();
}

DoctrineSearchResultDelegate::DoctrineSearchResultDelegate(QListView* view) : QStyledItemDelegate(view), m_view(view) {}

QStringList DoctrineSearchResultDelegate::excerptLines(const QString& excerpt, const QFont& font, int width) {
    QStringList lines;
    // Nothing can be wrapped before the view has a usable width, so the excerpt counts as one
    // line.
    if (width <= 0) return {excerpt};
    QTextLayout layout(excerpt, font);
    QTextOption option;
    // Breaks between words where possible and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // With a maximum of 4 this holds once three lines are stored. If the fourth starts at
        // character 90, everything from 90 on is joined into one line and cut with an ellipsis
        // only if it is too wide.
        if (lines.size() == maximumExcerptLines - 1) {
            // The last allowed line takes the rest of the text, elided to the width.
            QString rest = excerpt.mid(line.textStart());
            rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // drawText would start a new line at a newline and spill out of the single-line rectangle
        // paint gives it.
        lines << excerpt.mid(line.textStart(), line.textLength()).remove(QLatin1Char('\n'));
    }
    layout.endLayout();
    return lines;
}

// The height must add up the same parts that paint steps through. With a line spacing of 20, a
// caption spacing of 15 and three excerpt lines it is 3 * 20 + 4 + 15 + 2 * 6 = 91.
QSize DoctrineSearchResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = m_view->viewport()->width() - 2 * searchRowPadding;
    const QFont captionFont = doctrineFont(m_view, DoctrineViewTextStyle::caption);
    const auto lines = excerptLines(index.data(Qt::DisplayRole).toString(), option.font, width);
    const int h = int(lines.size()) * QFontMetrics(option.font).lineSpacing() + searchLineGap +
                  QFontMetrics(captionFont).lineSpacing() + 2 * searchRowPadding;
    // A viewport narrower than the two paddings makes the width negative, hence the lower bound.
    return {std::max(width, 0), h};
}

void DoctrineSearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // With the text cleared the style draws just the row's background and selection; otherwise its
    // own text would lie under the wrapped lines.
    base.text.clear();
    m_view->style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, m_view);
    // The view uses one painter for many rows, so the font and pen set below must not leak into
    // the next.
    painter->save();
    const QRect r = option.rect.adjusted(searchRowPadding, searchRowPadding, -searchRowPadding, -searchRowPadding);
    const QFontMetrics fm(option.font);
    const auto lines = excerptLines(index.data(Qt::DisplayRole).toString(), option.font, r.width());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    int y = r.top();
    for (const QString& line : lines) {
        painter->drawText(QRect(r.left(), y, r.width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.lineSpacing();
    }
    y += searchLineGap;
    const QFont captionFont = doctrineFont(m_view, DoctrineViewTextStyle::caption);
    painter->setFont(captionFont);
    painter->setPen(doctrineSecondaryColor(m_view));
    painter->drawText(QRect(r.left(), y, r.width(), QFontMetrics(captionFont).lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(DoctrineSearchResultsModel::locatorRole).toString());
    painter->restore();
}

SearchScreen::SearchScreen(DoctrineSharedModel model, QWidget* parent) : QWidget(parent), m_model(std::move(model)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto* row = new QHBoxLayout;
    m_query = new QLineEdit(this);
    m_query->setPlaceholderText(QStringLiteral("조문·제목·본문·표 검색"));
    m_query->setAccessibleName(QStringLiteral("검색어"));
    // Set before textChanged is connected, so taking over the model's query doesn't count as
    // typing.
    m_query->setText(m_model->query());
    m_search = new QPushButton(QStringLiteral("검색"), this);
    row->addWidget(m_query, 1);
    row->addWidget(m_search);
    layout->addLayout(row);

    m_progress = doctrineProgressRow(QStringLiteral("검색 중"), this);
    layout->addWidget(m_progress);

    m_count = doctrineLabel(QString(), this, DoctrineViewTextStyle::caption);
    doctrineSetSecondary(m_count);
    layout->addWidget(m_count);

    m_results = new DoctrineSearchResultsModel(m_model, this);
    m_list = new QListView(this);
    m_list->setModel(m_results);
    // setItemDelegate takes no ownership; the delegate is freed because its constructor makes the
    // list its parent.
    m_list->setItemDelegate(new DoctrineSearchResultDelegate(m_list));
    // Wrapping depends on the width, so rows have to be laid out again after each resize.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAccessibleName(QStringLiteral("검색 결과"));
    layout->addWidget(m_list, 1);

    m_hint = doctrineLabel(QStringLiteral("검색어를 입력하면 선택한 판본의 원문 위치로 이동할 수 있습니다."), this);
    doctrineSetSecondary(m_hint);
    layout->addWidget(m_hint);

    connect(m_query, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text that came from the model is already equal and stops here, so it doesn't reach
        // queryChanged as if it were typed.
        if (text == m_model->query()) return;
        m_model->setQuery(text);
        m_model->queryChanged();
    });
    connect(m_model.get(), &DoctrineDisciplineModel::queryTextChanged, this, [this] {
        // Setting equal text would move the cursor to the end while the user is typing in the
        // middle.
        if (m_query->text() != m_model->query()) m_query->setText(m_model->query());
    });
    connect(m_query, &QLineEdit::returnPressed, this, &SearchScreen::startSearch);
    connect(m_search, &QPushButton::clicked, this, &SearchScreen::startSearch);
    // Return anywhere on the screen searches, as the default button would (the field's own
    // Return arrives here too: one search per press).
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this, this, &SearchScreen::startSearch);
    // The shortcut works only while the focus is within this screen, so Return keeps its meaning
    // elsewhere in the window.
    returnKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const auto& results = m_model->searchResults();
        if (size_t(index.row()) >= results.size()) return;
        // Copied out of the list because the results may be replaced while the opening is
        // suspended.
        const SearchResult hit = results[size_t(index.row())];
        [](DoctrineSharedModel m, SearchResult r) -> qm::Task<void> {
            // The ID is copied first: reading r.unitID in the same call that moves r would depend
            // on the order in which arguments are evaluated.
            ContentUnitID unit = r.unitID;
            auto opening = m->open(std::move(unit), std::move(r));
            co_await opening;
        }(m_model, hit);
    });
    connect(m_model.get(), &DoctrineDisciplineModel::searchResultsChanged, this, [this] {
        // The list is reset before the labels, so both show the new results when control returns
        // to the event loop.
        m_results->reset();
        refresh();
    });
    connect(m_model.get(), &DoctrineDisciplineModel::isSearchingChanged, this, &SearchScreen::refresh);
    refresh();
}

// Returns without waiting for the search; progress and results arrive through the signals
// connected above.
void SearchScreen::startSearch() {
    [](DoctrineSharedModel m) -> qm::Task<void> { co_await m->search(); }(m_model);
}

void SearchScreen::refresh() {
    const bool searching = m_model->isSearching();
    const auto count = m_model->searchResults().size();
    m_progress->setVisible(searching);
    m_count->setText(QStringLiteral("검색 결과 %1개").arg(count));
    // The hint also appears after a search that found nothing, not just before the first one.
    m_hint->setVisible(!searching && count == 0);
}

}  // namespace doctrine
