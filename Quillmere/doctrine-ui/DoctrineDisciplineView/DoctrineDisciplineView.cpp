/*
 * Hosts the whole doctrine panel: notices on top, then a loading, unavailable or ready page, the
 * last holding the edition picker, the text size slider and four tabs. The model and all child
 * widgets are made late, on the first showing or the first call to model(). User actions go to the
 * model, and its signals come back to the refresh methods, which write the widgets; blocked
 * signals and value checks keep that loop from echoing. Each real showing starts a load and each
 * real hiding deactivates the model.
 */
#include "doctrine-ui/DoctrineDisciplineView/DoctrineDisciplineView.h"

#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-core/DoctrineUserLibraryStore.h"
#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "doctrine-ui/DoctrineDisciplineView/CompareScreen.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineCitationSheet.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineCitationStatus.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineUnitBodySlot.h"
#include "doctrine-ui/DoctrineDisciplineView/LibraryScreen.h"
#include "doctrine-ui/DoctrineDisciplineView/ReaderScreen.h"
#include "doctrine-ui/DoctrineDisciplineView/SearchScreen.h"
#include "suite-ui/VantorSymbols.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"

#include <QComboBox>
#include <cmath>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace doctrine {

namespace {
// These values are page indexes in m_states, so their order has to match the addWidget() calls in
// buildStates(): loading 0, unavailable 1, ready 2.
enum DoctrineViewState { loadingPage,
                         unavailablePage,
                         readyPage };
constexpr int doctrineSliderScale = 100;  // the slider moves in hundredths of a point
}  // namespace

DoctrineDisciplineView::DoctrineDisciplineView(std::shared_ptr<DoctrineDataSource> dataSource,
                                               std::shared_ptr<DoctrineUserLibraryStore> libraryStore,
                                               std::shared_ptr<CitationHostAdapter> host,
                                               std::optional<QString> validationNotice, uint64_t reloadGeneration,
                                               QWidget* parent, DoctrineDisciplineViewSupport support)
    : QWidget(parent),
      m_dataSource(std::move(dataSource)),
      m_libraryStore(std::move(libraryStore)),
      m_host(std::move(host)),
      m_validationNotice(std::move(validationNotice)),
      m_reloadGeneration(reloadGeneration),
      m_support(std::move(support)) {
    // Support objects the caller left out get the system versions here, before ensureModel() hands
    // the clock and sleeper to the model.
    if (!m_support.clock) m_support.clock = std::shared_ptr<qm::Clock>(qm::makeSystemClock());
    if (!m_support.sleeper) m_support.sleeper = std::make_shared<qm::RealSleeper>();
    if (!m_support.urlOpener) m_support.urlOpener = std::shared_ptr<qm::UrlOpener>(qm::makeDesktopUrlOpener());
}

// A running task can hold the model past this point, so it is told to stop serving the view. There
// is no model if the view was never shown or asked for one.
DoctrineDisciplineView::~DoctrineDisciplineView() {
    if (m_model) m_model->deactivate();
}

DoctrineDisciplineModel& DoctrineDisciplineView::model() {
    ensureModel();
    return *m_model;
}

// Does nothing after the first call. m_model is set before buildStates(), which hands it to the
// screens and the status strip. The deleter uses deleteLater() so that the model is not destroyed
// in the middle of a call or signal that dropped the last reference; the strip, which holds a bare
// reference to the citation flow, relies on the model lasting as well.
void DoctrineDisciplineView::ensureModel() {
    if (m_model) return;
    // Shared: a task a control started keeps the model alive after the view went away.
    m_model = std::shared_ptr<DoctrineDisciplineModel>(
        new DoctrineDisciplineModel(m_dataSource, m_libraryStore, m_host, m_support.clock, m_support.sleeper),
        [](DoctrineDisciplineModel* m) { m->deleteLater(); });
    buildStates();
}

// Chooses between two texts: no usable material is installed, or material exists but could not be
// read or verified. No error at all counts as the first. For a dataPack error the inner kind
// decides: missingManifest gives the first text, while a kind outside the four listed, or an
// absent inner error, gives the second.
QString DoctrineDisciplineView::unavailableDetail(const std::optional<DoctrineDataSourceError>& error) {
    bool nothingInstalled = !error;
    if (error) {
        switch (error->kind()) {
        case DoctrineDataSourceError::Kind::notLoaded:
        case DoctrineDataSourceError::Kind::missingCorpusFile: nothingInstalled = true; break;
        case DoctrineDataSourceError::Kind::dataPack: {
            using K = DataPackError::Kind;
            if (const auto& packError = error->dataPackError()) {
                const K kind = packError->kind();
                nothingInstalled = kind == K::missingManifest || kind == K::notValidated ||
                                   kind == K::distributionRightsNotApproved || kind == K::noActivePack;
            }
            break;
        }
        default: break;
        }
    }
    return nothingInstalled
               ? QStringLiteral("현재 검증과 배포 허가를 마친 전문 자료가 없습니다. 전문·검색·비교·인용을 아직 사용할 수 없습니다.")
               : QStringLiteral("자료를 읽거나 검증하지 못했습니다. 잘못된 원문을 표시하지 않도록 열기를 중단했습니다. "
                                "자료 상태를 다시 확인하세요.");
}

// The order matters. The pages come first because they create the picker, slider and tabs that the
// connect methods use. Connecting after that also means that the signals sent while tabs are added
// and the slider range is set never reach the model. The refresh calls at the end show what the
// model already holds.
void DoctrineDisciplineView::buildStates() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    buildNoticeLines(layout);
    layout->addWidget(new DoctrineCitationStatus(m_model->citation(), this));

    m_states = new QStackedWidget(this);
    layout->addWidget(m_states, 1);
    m_states->addWidget(buildLoadingPage());
    m_states->addWidget(buildUnavailablePage());
    m_states->addWidget(buildReadyPage());

    connectControls();
    connectModel();
    {
        // Blocked so that showing the model's size does not write it back. lround() is needed
        // because a product can fall just under a whole number: in doubles 1.15 * 100 is slightly
        // below 115, and a plain cast would give 114.
        QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(m_model->textSize() * doctrineSliderScale)));
    }
    m_tabs->setCurrentIndex(int(m_model->tab()));
    refreshState();
    refreshEditions();
    refreshMessage();
}

// The validation notice (shown when present, even empty) and the model's message.
void DoctrineDisciplineView::buildNoticeLines(QVBoxLayout* layout) {
    m_notice = doctrineLabel(m_validationNotice.value_or(QString()), this, DoctrineViewTextStyle::callout, true);
    m_notice->setObjectName(QStringLiteral("doctrine.validationNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setMargin(8);
    // A label does not paint its palette's Window colour unless this is on, so the tint set below
    // would not show.
    m_notice->setAutoFillBackground(true);
    {
        QPalette p = m_notice->palette();
        QColor back = doctrineOrange();
        back.setAlphaF(0.08);
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, doctrineOrange());
        m_notice->setPalette(p);
    }
    m_notice->setVisible(m_validationNotice.has_value());
    layout->addWidget(m_notice);

    m_message = doctrineLabel(QString(), this, DoctrineViewTextStyle::callout);
    m_message->setObjectName(QStringLiteral("doctrine.message"));
    m_message->setContentsMargins(8, 0, 8, 0);
    doctrineSetColor(m_message, doctrineOrange());
    layout->addWidget(m_message);
}

QWidget* DoctrineDisciplineView::buildLoadingPage() {
    auto* loading = new QWidget(m_states);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    auto* bar = new QProgressBar(loading);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(240);
    bar->setAccessibleName(QStringLiteral("교리와 장정 자료를 확인하는 중"));
    loadingLayout->addWidget(bar, 0, Qt::AlignHCenter);
    auto* loadingText = doctrineLabel(QStringLiteral("교리와 장정 자료를 확인하는 중"), loading);
    loadingText->setAlignment(Qt::AlignHCenter);
    loadingLayout->addWidget(loadingText);
    loadingLayout->addStretch(1);
    return loading;
}

// The title, the error's detail, the retry and the link to the publisher's page.
QWidget* DoctrineDisciplineView::buildUnavailablePage() {
    auto* unavailable = new QWidget(m_states);
    auto* unavailableLayout = new QVBoxLayout(unavailable);
    auto* empty = makeDoctrineEmptyState(QStringLiteral("교리와 장정 자료를 열 수 없습니다"), QString(), unavailable);
    // With fewer than two labels there is no detail line; the pointer stays null and
    // refreshState() skips the text.
    const auto labels = empty->findChildren<QLabel*>();
    // The detail is the empty state's last line (a symbol and the title come before it).
    m_unavailableDetail = labels.size() > 1 ? labels.last() : nullptr;
    unavailableLayout->addStretch(1);
    unavailableLayout->addWidget(empty);
    m_retry = new QPushButton(QStringLiteral("자료 상태 다시 확인"), unavailable);
    m_officialLink = new QPushButton(QStringLiteral("공식 2025판 자료 확인"), unavailable);
    m_officialLink->setFlat(true);
    m_officialLink->setCursor(Qt::PointingHandCursor);
    {
        QPalette p = m_officialLink->palette();
        p.setColor(QPalette::ButtonText, p.color(QPalette::Link));
        m_officialLink->setPalette(p);
    }
    unavailableLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    unavailableLayout->addWidget(m_officialLink, 0, Qt::AlignHCenter);
    // Hidden without an address, so the click handler has one to open whenever the button can be
    // pressed.
    m_officialLink->setVisible(!m_support.officialEditionURL.isEmpty());
    unavailableLayout->addStretch(1);
    connect(m_retry, &QPushButton::clicked, this, &DoctrineDisciplineView::startLoad);
    connect(m_officialLink, &QPushButton::clicked, this,
            [this] { m_support.urlOpener->open(m_support.officialEditionURL); });
    return unavailable;
}

// The control row (edition picker, text size slider) over the four tabs.
QWidget* DoctrineDisciplineView::buildReadyPage() {
    auto* ready = new QWidget(m_states);
    auto* readyLayout = new QVBoxLayout(ready);
    readyLayout->setContentsMargins(0, 0, 0, 0);
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(8, 0, 8, 0);
    controls->addWidget(doctrineLabel(QStringLiteral("판본"), ready));
    m_editionPicker = new QComboBox(ready);
    m_editionPicker->setAccessibleName(QStringLiteral("판본"));
    m_editionPicker->setMaximumWidth(250);
    m_editionPicker->setMinimumWidth(160);
    controls->addWidget(m_editionPicker);
    controls->addStretch(1);
    controls->addWidget(doctrineLabel(QStringLiteral("글자 크기"), ready, DoctrineViewTextStyle::caption));
    m_slider = new QSlider(Qt::Horizontal, ready);
    m_slider->setRange(int(minimumTextSize * doctrineSliderScale), int(maximumTextSize * doctrineSliderScale));
    m_slider->setMaximumWidth(130);
    m_slider->setMinimumWidth(100);
    m_slider->setAccessibleName(QStringLiteral("원문 글자 크기"));
    controls->addWidget(m_slider);
    readyLayout->addLayout(controls);

    m_tabs = new QTabWidget(ready);
    const QColor ink = palette().color(QPalette::WindowText);
    // Tabs are matched to the model by position: int(tab()) is used as the index and
    // allDoctrineReaderTabs maps it back. Adding or moving a tab here means changing both in the
    // same order.
    m_tabs->addTab(new ReaderScreen(m_model, m_tabs), VantorSymbols::symbol(QStringLiteral("book.closed"), ink),
                   QStringLiteral("전문"));
    m_tabs->addTab(new SearchScreen(m_model, m_tabs), VantorSymbols::symbol(QStringLiteral("magnifyingglass"), ink),
                   QStringLiteral("검색"));
    m_tabs->addTab(new CompareScreen(m_model, m_tabs),
                   VantorSymbols::symbol(QStringLiteral("arrow.left.arrow.right"), ink), QStringLiteral("개정 비교"));
    QIcon bookmarkIcon = VantorSymbols::symbol(QStringLiteral("bookmark"), ink);
    if (bookmarkIcon.isNull()) bookmarkIcon = QIcon::fromTheme(QStringLiteral("bookmark-new-symbolic"));
    m_tabs->addTab(new LibraryScreen(m_model, m_tabs), bookmarkIcon, QStringLiteral("보관함"));
    readyLayout->addWidget(m_tabs, 1);
    return ready;
}

// What the user does with the edition picker, the slider and the tabs goes to the model.
void DoctrineDisciplineView::connectControls() {
    // activated fires for the user's choice and not for setCurrentIndex(), so refreshEditions()
    // cannot start a selection. The chosen id is read first, then the picker goes back to the
    // model's edition until selectEdition() takes effect. If that edition is missing from the
    // list, findData() returns -1 and the picker shows nothing.
    connect(m_editionPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_editionPicker->itemData(index);
        {
            // The picker shows the model's selection, never its own: it changes when the model publishes.
            QSignalBlocker block(m_editionPicker);
            const auto& selected = m_model->selectedEditionID();
            m_editionPicker->setCurrentIndex(selected ? m_editionPicker->findData(selected->rawValue()) : -1);
        }
        if (!id.isValid()) return;
        // The model and the edition travel as parameters, so the task owns both and does not need
        // the view to stay alive.
        [](DoctrineSharedModel m, EditionID edition) -> qm::Task<void> {
            auto selecting = m->selectEdition(std::move(edition), true);
            co_await selecting;
        }(m_model, EditionID(id.toString()));
    });
    // The inverse of the scaling above: a slider value of 1750 sets a text size of 17.5.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { m_model->setTextSize(double(value) / doctrineSliderScale); });
    // The index is -1 when no tab is current. Comparing with the model first stops the echo when
    // tabChanged moved the tab itself.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && size_t(index) < allDoctrineReaderTabs.size() && m_model->tab() != allDoctrineReaderTabs[size_t(index)])
            m_model->setTab(allDoctrineReaderTabs[size_t(index)]);
    });
}

// What the model publishes is shown by the states, the controls and the citation sheet.
void DoctrineDisciplineView::connectModel() {
    auto* m = m_model.get();
    connect(m, &DoctrineDisciplineModel::loadStateChanged, this, &DoctrineDisciplineView::refreshState);
    connect(m, &DoctrineDisciplineModel::editionsChanged, this, &DoctrineDisciplineView::refreshEditions);
    connect(m, &DoctrineDisciplineModel::selectedEditionIDChanged, this, &DoctrineDisciplineView::refreshEditions);
    connect(m, &DoctrineDisciplineModel::messageChanged, this, &DoctrineDisciplineView::refreshMessage);
    // The block matters when the model's size is finer than the slider: 17.504 shows as 1750, and
    // an unblocked setValue() would send 17.5 back and overwrite it.
    connect(m, &DoctrineDisciplineModel::textSizeChanged, this, [this] {
        const int value = int(std::lround(m_model->textSize() * doctrineSliderScale));
        if (m_slider->value() != value) {
            QSignalBlocker block(m_slider);
            m_slider->setValue(value);
        }
    });
    connect(m, &DoctrineDisciplineModel::tabChanged, this, [this] {
        const int index = int(m_model->tab());
        if (m_tabs->currentIndex() != index) m_tabs->setCurrentIndex(index);
    });
    connect(&m->citation(), &DoctrineCitationFlow::isPresentedChanged, this,
            &DoctrineDisciplineView::presentationChanged);
}

void DoctrineDisciplineView::refreshState() {
    const auto& state = m_model->loadState();
    switch (state.kind) {
    // Before the first load has begun the user already sees the loading page, not an error.
    case DoctrineDataLoadState::Kind::notLoaded:
    case DoctrineDataLoadState::Kind::loading: m_states->setCurrentIndex(loadingPage); break;
    case DoctrineDataLoadState::Kind::unavailable:
        if (m_unavailableDetail) m_unavailableDetail->setText(unavailableDetail(state.error));
        m_states->setCurrentIndex(unavailablePage);
        break;
    case DoctrineDataLoadState::Kind::ready: m_states->setCurrentIndex(readyPage); break;
    }
}

// Serves both the list and the selection signal by rebuilding everything. The index is set last
// because the first addItem() on an empty picker makes that item current; without a selection, -1
// leaves the picker blank instead of naming an edition nobody chose.
void DoctrineDisciplineView::refreshEditions() {
    QSignalBlocker block(m_editionPicker);
    m_editionPicker->clear();
    for (const auto& e : m_model->editions()) m_editionPicker->addItem(e.displayName, e.id.rawValue());
    const auto& selected = m_model->selectedEditionID();
    m_editionPicker->setCurrentIndex(selected ? m_editionPicker->findData(selected->rawValue()) : -1);
}

void DoctrineDisciplineView::refreshMessage() {
    m_message->setVisible(m_model->message().has_value());
    m_message->setText(m_model->message().value_or(QString()));
}

// Opens or closes the sheet to follow the flow, and does nothing if it is already in the right
// state. The sheet is made once and reused.
void DoctrineDisciplineView::presentationChanged() {
    auto& flow = m_model->citation();
    if (flow.isPresented()) {
        if (m_sheet && m_sheet->isVisible()) return;
        // The shared pointer points at the flow but shares ownership of the model, which keeps
        // both alive for tasks the sheet starts.
        if (!m_sheet) m_sheet = new DoctrineCitationSheet(std::shared_ptr<DoctrineCitationFlow>(m_model, &flow), this);
        // open() returns at once, so this signal handler does not wait for the user as exec()
        // would.
        m_sheet->open();
    } else if (m_sheet && m_sheet->isVisible() && !m_sheet->isClosing()) {
        // A close the user began is already running inside reject(), which is why isClosing() is
        // checked first.
        m_sheet->closeForFlow();
    }
}

// Needs a model: showEvent() makes one first, the retry button is built after it, and
// setReloadGeneration() calls this only while the view is visible. The task holds its own
// reference to the model.
void DoctrineDisciplineView::startLoad() {
    [](DoctrineSharedModel m) -> qm::Task<void> {
        auto loading = m->load();
        co_await loading;
    }(m_model);
}

// Reloads when the number differs, higher or lower. While hidden it just stores the number, since
// the next showing loads anyway.
void DoctrineDisciplineView::setReloadGeneration(uint64_t generation) {
    if (generation == m_reloadGeneration) return;
    m_reloadGeneration = generation;
    if (isVisible()) startLoad();
}

void DoctrineDisciplineView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // a window coming back from the dock is not a new showing
    ensureModel();
    startLoad();
}

// Minimising the window is spontaneous and leaves the model active. Switching away inside the
// application deactivates it, and the next showEvent() loads again.
void DoctrineDisciplineView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_model) return;
    m_model->deactivate();
}

}  // namespace doctrine
