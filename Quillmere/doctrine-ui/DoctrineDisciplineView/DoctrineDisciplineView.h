#pragma once
// The doctrine reader's entry view: given a data source, a user-library store and a citation
// host, it makes one reader model, loads it when first shown and at each new reload
// generation, and shows the loading, unavailable or ready state with the four tabs, the
// citation strip and, while the flow presents it, the citation sheet.
#include "doctrine-ui/DoctrineDisciplineView/DoctrineCitationSheet.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace qm {
class Clock;
class Sleeper;
class UrlOpener;
}  // namespace qm

namespace doctrine {

class CitationHostAdapter;
class DoctrineDataSource;
class DoctrineDataSourceError;
class DoctrineUserLibraryStore;

// What the view uses besides its three services; each absent service is the real one.
struct DoctrineDisciplineViewSupport {
    std::shared_ptr<qm::Clock> clock;
    std::shared_ptr<qm::Sleeper> sleeper;
    std::shared_ptr<qm::UrlOpener> urlOpener;
    // The publisher's page of the 2025 edition, behind "공식 2025판 자료 확인"; the caller's
    // build knows it. Without one the link is not offered.
    QUrl officialEditionURL;
};

class DoctrineDisciplineView : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumTextSize = 13;
    static constexpr double maximumTextSize = 30;

    DoctrineDisciplineView(std::shared_ptr<DoctrineDataSource> dataSource,
                           std::shared_ptr<DoctrineUserLibraryStore> libraryStore,
                           std::shared_ptr<CitationHostAdapter> host, std::optional<QString> validationNotice,
                           uint64_t reloadGeneration, QWidget* parent = nullptr,
                           DoctrineDisciplineViewSupport support = {});
    ~DoctrineDisciplineView() override;

    // The model, made on first use and kept for the view's life.
    DoctrineDisciplineModel& model();
    uint64_t reloadGeneration() const { return m_reloadGeneration; }
    // A new value loads again (now when shown, else at the next showing).
    void setReloadGeneration(uint64_t generation);

    // The detail line of the unavailable state for a source's error.
    static QString unavailableDetail(const std::optional<DoctrineDataSourceError>& error);

    QStackedWidget* states() const { return m_states; }
    QTabWidget* tabs() const { return m_tabs; }
    QComboBox* editionPicker() const { return m_editionPicker; }
    QSlider* textSizeSlider() const { return m_slider; }
    QLabel* noticeLabel() const { return m_notice; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* unavailableDetailLabel() const { return m_unavailableDetail; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* officialLinkButton() const { return m_officialLink; }
    DoctrineCitationSheet* citationSheet() const { return m_sheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ensureModel();
    void buildStates();
    void buildNoticeLines(QVBoxLayout* layout);
    QWidget* buildLoadingPage();
    QWidget* buildUnavailablePage();
    QWidget* buildReadyPage();
    void connectControls();
    void connectModel();
    void startLoad();
    void refreshState();
    void refreshEditions();
    void refreshMessage();
    void presentationChanged();

    std::shared_ptr<DoctrineDataSource> m_dataSource;
    std::shared_ptr<DoctrineUserLibraryStore> m_libraryStore;
    std::shared_ptr<CitationHostAdapter> m_host;
    std::optional<QString> m_validationNotice;
    uint64_t m_reloadGeneration = 0;
    DoctrineDisciplineViewSupport m_support;
    DoctrineSharedModel m_model;

    QLabel* m_notice = nullptr;
    QLabel* m_message = nullptr;
    QStackedWidget* m_states = nullptr;
    QLabel* m_unavailableDetail = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_officialLink = nullptr;
    QComboBox* m_editionPicker = nullptr;
    QSlider* m_slider = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPointer<DoctrineCitationSheet> m_sheet;
};

}  // namespace doctrine
