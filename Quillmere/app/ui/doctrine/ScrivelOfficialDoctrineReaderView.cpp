/*
 * Builds the doctrine reader's widgets around a library and a model and keeps them in step with
 * both. User actions go to the model, whose signals lead back into a chain of refreshes:
 * syncLibrary() refills the part list and calls syncDisplay(), which sets the selection, title and
 * heading navigation and calls syncText(), which brings the text and the pending jump up to date.
 * A signal enters the chain at the step it affects, so a jump or a font change leaves the list and
 * the navigation alone.
 */
#include "app/ui/doctrine/ScrivelOfficialDoctrineReaderView.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/doctrine/ScrivelDoctrineMemoArea.h"
#include "app/ui/doctrine/ScrivelDoctrineNavigationView.h"
#include "app/ui/doctrine/ScrivelDoctrineReadingBar.h"
#include "app/ui/doctrine/ScrivelDoctrineSearchTools.h"
#include "app/ui/doctrine/ScrivelDoctrineTextView.h"
#include "app/ui/shell/SectionPlaceholder.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace qm {

// services.defaults is dereferenced here and must be set, while a missing bundle falls back to the
// main one. The services are also kept in m_services, because the header's link uses the opener
// and the status callback long after construction.
ScrivelOfficialDoctrineReaderView::ScrivelOfficialDoctrineReaderView(const ScrivelDoctrineReaderServices& services,
                                                                     QWidget* parent)
    : QWidget(parent), m_services(services) {
    setAccessibleName(QStringLiteral(u"교리와 장정"));
    // The text is loaded now, so the first frame shows the parts or the empty state.
    m_library = std::make_unique<ScrivelOfficialDoctrineLibrary>(
        services.bundle ? *services.bundle : ResourceBundle::main(), std::nullopt,
        ScrivelOfficialDoctrineLibrary::Environment{services.packs, services.supportDirectory});
    // The model is built on the library, so the library comes first. The header declares them in
    // the same order, which destroys the model before the library.
    m_model = std::make_unique<ScrivelOfficialDoctrineReaderModel>(*m_library, *services.defaults);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(makeHeader());
    m_notice = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_notice->setObjectName(QStringLiteral("scrivel.doctrine.notice"));
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);
    m_body = new QStackedWidget(this);
    // The page order matters: syncLibrary() picks page 0 for the empty state and page 1 for the
    // reader.
    m_body->addWidget(makeEmptyState());
    m_body->addWidget(makeReader());
    layout->addWidget(m_body, 1);

    connect(m_model.get(), &ScrivelOfficialDoctrineReaderModel::libraryChanged, this, &ScrivelOfficialDoctrineReaderView::syncLibrary);
    connect(m_model.get(), &ScrivelOfficialDoctrineReaderModel::displayChanged, this, &ScrivelOfficialDoctrineReaderView::syncDisplay);
    connect(m_model.get(), &ScrivelOfficialDoctrineReaderModel::memosChanged, this, &ScrivelOfficialDoctrineReaderView::syncDisplay);
    connect(m_model.get(), &ScrivelOfficialDoctrineReaderModel::jumpChanged, this, &ScrivelOfficialDoctrineReaderView::syncText);
    connect(m_model.get(), &ScrivelOfficialDoctrineReaderModel::readingStyleChanged, this, [this] {
        m_bar->syncStyle();
        syncText();
    });
    // The library loaded its text before the signals were connected, so the first fill is called
    // directly. It needs the widgets made by makeReader().
    syncLibrary();
}

// Without this the child widgets would outlive the model, since QWidget deletes its children in
// its own destructor, after the members of this class are gone.
ScrivelOfficialDoctrineReaderView::~ScrivelOfficialDoctrineReaderView() {
    // The widgets refer to the model; they go first.
    delete m_body;
    m_body = nullptr;
}

QWidget* ScrivelOfficialDoctrineReaderView::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(new QMLabel(QStringLiteral(u"교리와 장정 2025"), QMDesign::TextStyle::title3, QMLabel::Tone::primary,
                                  header, QFont::DemiBold));
    titles->addWidget(new QMLabel(ScrivelOfficialDoctrineLibrary::churchBodyName() + QStringLiteral(u" 교리와 장정입니다"),
                                  QMDesign::TextStyle::callout, QMLabel::Tone::secondary, header));
    row->addLayout(titles);
    row->addStretch(1);
    // A build without the publisher's real address (a reserved example domain) shows no link.
    if (!ScrivelOfficialDoctrineLibrary::hasPublisherAddress()) return header;
    auto* link = new QPushButton(QStringLiteral(u"공식 원문"), header);
    QMDesign::identify(link, QStringLiteral("scrivel.doctrine.officialText"), QStringLiteral(u"공식 원문"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(ScrivelOfficialDoctrineLibrary::officialIndexURL().toString());
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 4px; }")
                            .arg(QMDesign::accent(palette()).name()));
    connect(link, &QPushButton::clicked, this, [this, link] {
        const QUrl address = ScrivelOfficialDoctrineLibrary::officialIndexURL();
        // A missing opener counts as a failure too, so the click still ends in a message showing
        // the address to open by hand.
        if (m_services.urlOpener && m_services.urlOpener->open(address)) return;
        // Said where it stays (and where a screen reader hears it); a tip where there is no status line.
        const QString failed =
            QStringLiteral(u"공식 원문(%1)을 열지 못했습니다. 웹 브라우저에서 직접 열어 주세요.").arg(address.toString());
        if (m_services.reportStatus) m_services.reportStatus(failed);
        else QToolTip::showText(link->mapToGlobal(QPoint(0, link->height())), failed, link);
    });
    row->addWidget(link, 0, Qt::AlignTop);
    return header;
}

QWidget* ScrivelOfficialDoctrineReaderView::makeEmptyState() {
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("scrivel.doctrine.empty"));
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(9);
    column->addStretch(1);
    column->addWidget(QMDesign::symbolLabel(QStringLiteral("books.vertical"), 40, QMDesign::secondary(palette()), empty), 0,
                      Qt::AlignHCenter);
    auto* title = new QMLabel(QStringLiteral(u"내장 자료를 확인해 주세요"), QMDesign::TextStyle::headline,
                              QMLabel::Tone::primary, empty);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* detail = new QMLabel(QStringLiteral(u"앱 파일을 복구했다면 자료를 다시 불러와 주세요."), QMDesign::TextStyle::callout,
                               QMLabel::Tone::secondary, empty);
    column->addWidget(detail, 0, Qt::AlignHCenter);
    auto* reload = new QPushButton(QStringLiteral(u"자료 다시 불러오기"), empty);
    QMDesign::identify(reload, QStringLiteral("scrivel.doctrine.reload"), QStringLiteral(u"자료 다시 불러오기"));
    reload->setAutoDefault(false);
    // Leaving the empty state is not done here: the page changes when the model's libraryChanged
    // signal runs syncLibrary().
    connect(reload, &QPushButton::clicked, this, [this] { m_model->reload(); });
    column->addWidget(reload, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

QWidget* ScrivelOfficialDoctrineReaderView::makeReader() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("scrivel.doctrine.split"));
    split->setChildrenCollapsible(false);

    auto* left = new QWidget(split);
    left->setMinimumWidth(250);
    left->setMaximumWidth(310);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(8);
    m_search = new ScrivelDoctrineSearchTools(*m_model, left);
    leftColumn->addWidget(m_search);
    m_list = new QListWidget(left);
    QMDesign::identify(m_list, QStringLiteral("scrivel.doctrine.parts"), QStringLiteral(u"교리와 장정 편 목록"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 4px 6px; }"));
    // Also fires for a click on the row that is already current, which currentItemChanged does not
    // report.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_model->choosePart(item->data(Qt::UserRole).toInt());
    });
    // Covers moving through the list with the keyboard. The item is null when the list loses its
    // current row, and the focus test ignores changes made while the user is elsewhere. A click on
    // another row can reach choosePart() through both handlers, with the same id.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && m_list->hasFocus()) m_model->choosePart(item->data(Qt::UserRole).toInt());
    });
    leftColumn->addWidget(m_list, 1);

    auto* right = new QWidget(split);
    right->setMinimumWidth(420);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    m_memoPanel = new QWidget(right);
    auto* memoColumn = new QVBoxLayout(m_memoPanel);
    memoColumn->setContentsMargins(0, 0, 0, 0);
    memoColumn->setSpacing(0);
    m_memos = new ScrivelDoctrineMemoArea(*m_model, m_memoPanel);
    memoColumn->addWidget(m_memos);
    memoColumn->addWidget(makeDivider(m_memoPanel));
    rightColumn->addWidget(m_memoPanel);

    // Page 0 is the prompt to choose a part and page 1 the reading pane; syncDisplay() selects
    // them by index.
    m_reading = new QStackedWidget(right);
    auto* choose = new QMLabel(QStringLiteral(u"읽을 편을 선택해 주세요"), QMDesign::TextStyle::body, QMLabel::Tone::secondary,
                               m_reading);
    choose->setAlignment(Qt::AlignCenter);
    m_reading->addWidget(choose);
    auto* pane = new QWidget(m_reading);
    auto* paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    paneColumn->setSpacing(0);
    m_bar = new ScrivelDoctrineReadingBar(*m_model, pane);
    paneColumn->addWidget(m_bar);
    paneColumn->addWidget(makeDivider(pane));
    // An empty layout that holds the place between the reading bar and the divider, so
    // syncDisplay() can swap the navigation widget without disturbing the order of the column.
    m_navigationSlot = new QVBoxLayout;
    m_navigationSlot->setContentsMargins(0, 0, 0, 0);
    m_navigationSlot->setSpacing(0);
    paneColumn->addLayout(m_navigationSlot);
    m_navigationDivider = makeDivider(pane);
    paneColumn->addWidget(m_navigationDivider);
    m_text = new ScrivelDoctrineTextView(pane);
    paneColumn->addWidget(m_text, 1);
    m_reading->addWidget(pane);
    rightColumn->addWidget(m_reading, 1);

    // Extra width goes to the reading pane. The list starts at 270, inside its limits of 250 and
    // 310.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({270, 800});
    return split;
}

void ScrivelOfficialDoctrineReaderView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs each time the view is shown, not just the first, so the model has to accept repeated
    // calls.
    m_model->restoreMemoKeywords();
}

void ScrivelOfficialDoctrineReaderView::syncLibrary() {
    const auto& notice = m_library->notice();
    m_notice->setText(notice.value_or(QString()));
    m_notice->setVisible(notice.has_value());
    const bool available = !m_library->articles().empty();
    m_body->setCurrentIndex(available ? 1 : 0);
    {
        // Clearing and filling can change the current row; unblocked, that would reach
        // choosePart() while the list is half built.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const auto& s : m_library->sections()) {
            auto* item = new QListWidgetItem(s.title, m_list);
            item->setData(Qt::UserRole, s.id);
            item->setToolTip(s.title);
        }
    }
    // Forgets which part the navigation was built for, so syncDisplay() rebuilds it even when the
    // same id is shown again. The headings come from the section's content, which a reload may
    // have replaced.
    m_navigationFor.reset();
    syncDisplay();
}

void ScrivelOfficialDoctrineReaderView::syncDisplay() {
    {
        // The list shows the library's selection; none highlights no row.
        const QSignalBlocker quiet(m_list);
        const auto selected = m_library->selectedArticleID();
        // Clearing the selection removes the highlight but leaves the current row, so a match
        // below sets both. The blocker silences the list's own signals, not those of its selection
        // model, so the highlight is still repainted.
        m_list->clearSelection();
        for (int i = 0; i < m_list->count(); ++i)
            if (selected && m_list->item(i)->data(Qt::UserRole).toInt() == *selected) {
                m_list->setCurrentRow(i);
                m_list->item(i)->setSelected(true);
            }
    }
    m_memoPanel->setVisible(m_model->showsMemos());
    const auto* shown = m_model->displayedSection();
    m_reading->setCurrentIndex(shown ? 1 : 0);
    // The bar, navigation and text keep their last content on the hidden page until a section is
    // shown again.
    if (!shown) return;
    m_bar->setTitle(shown->title);

    const bool collection = m_model->selectedKeyword().has_value();
    // A memo collection gets no heading navigation, which an empty value stands for.
    const std::optional<int> wanted = collection ? std::nullopt : std::optional<int>(shown->id);
    // The second test is for a collection shown after syncLibrary() has reset m_navigationFor:
    // both values are then empty and compare equal, though an old navigation widget may still be
    // there. Going from part 3 to part 4, or from part 3 to a collection, is caught by the first
    // test.
    if (wanted != m_navigationFor || (!wanted && m_navigation)) {
        // A new bar for every part shown, so its choices start empty.
        if (m_navigation) {
            m_navigation->hide();
            // A heading click calls the model from inside this widget's callback, so deleting it
            // at once could pull it away under its own handler. Hiding it first takes it off the
            // screen until the event loop deletes it.
            m_navigation->deleteLater();
            m_navigation = nullptr;
        }
        if (wanted) {
            m_navigation = new ScrivelDoctrineNavigationView(
                ScrivelDoctrineNavigationModel(*shown), [this](const ScrivelDoctrineHeading& h) { m_model->navigate(h); },
                m_navigationSlot->parentWidget());
            m_navigationSlot->addWidget(m_navigation);
        }
        m_navigationFor = wanted;
    }
    m_navigationDivider->setVisible(m_navigation != nullptr);
    syncText();
}

void ScrivelOfficialDoctrineReaderView::syncText() {
    const auto* shown = m_model->displayedSection();
    if (!shown) return;
    // The text first, so a jump into a part switched to just now finds its text.
    m_text->update(*shown, m_model->fontName(), m_model->effectiveTextSize());
    // The same jump is handed over on every refresh, and the text view drops an id it has already
    // carried out. A font change therefore does not pull the reader back to an old search result.
    m_text->navigate(m_model->jump());
}

}  // namespace qm
