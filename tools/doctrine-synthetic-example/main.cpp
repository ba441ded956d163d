// The doctrine reader on the invented corpus, in a window of its own:
//   doctrine-synthetic-example                   the example
//   doctrine-synthetic-example --failing-source  the same view over a source whose pack failed
//                                                its checks (the unavailable state)
#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-example/DoctrineDisciplineSyntheticExample.h"
#include "doctrine-example/DoctrineSyntheticExample.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineDisciplineView.h"
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

using namespace doctrine;

namespace {

// A source whose pack never passes its checks.
class FailingDoctrineSource final : public DoctrineDataSource {
public:
    // Reports the failure as a returned value rather than a throw. The answer is fixed, so it is
    // the same before and after load().
    qm::Task<DoctrineDataLoadState> loadState() override {
        // The error is nested: a checksumMismatch carrying the text corpus.json becomes a dataPack
        // source error, which the unavailable state then holds.
        co_return DoctrineDataLoadState::unavailable(DoctrineDataSourceError::dataPack(
            DataPackError::withText(DataPackError::Kind::checksumMismatch, QStringLiteral("corpus.json"))));
    }
    // Completes normally and changes nothing, so calling it again cannot bring the source out of
    // the unavailable state.
    qm::Task<void> load() override { co_return; }
    qm::Task<std::vector<Edition>> editions() override {
        throw DoctrineDataSourceError::notLoaded();
        // Never reached, but its presence makes the function a coroutine. The throw above then
        // goes to the task's promise; without this line it would leave the call itself, before a
        // task was returned. The queries below follow the same pattern.
        co_return {};
    }
    qm::Task<std::vector<Regulation>> regulations(EditionID) override {
        throw DoctrineDataSourceError::notLoaded();
        co_return {};
    }
    qm::Task<std::vector<TableOfContentsEntry>> tableOfContents(EditionID) override {
        throw DoctrineDataSourceError::notLoaded();
        co_return {};
    }
    qm::Task<std::optional<ContentUnit>> unit(ContentUnitID) override {
        throw DoctrineDataSourceError::notLoaded();
        co_return {};
    }
    qm::Task<std::vector<SearchResult>> search(QString, EditionID, int64_t) override {
        throw DoctrineDataSourceError::notLoaded();
        co_return {};
    }
    qm::Task<std::vector<DoctrineComparisonResult>> comparisons(EditionID, EditionID) override {
        throw DoctrineDataSourceError::notLoaded();
        co_return {};
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the first widget is built, and it is declared before the window so that it
    // outlives it.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("doctrine-synthetic-example"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption failing(QStringLiteral("failing-source"), QStringLiteral("Show the view over a failing source."));
    parser.addOption(failing);
    // Ends the process itself on --help or an unknown option, so no window is built in those
    // cases.
    parser.process(app);

    // The reader links to the publisher's page this build names.
    DoctrineDisciplineViewSupport support;
    // Set before the branch because both views receive this support value.
    support.officialEditionURL = qm::ScrivelOfficialDoctrineLibrary::officialIndexURL();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("교리와 장정 합성 예시"));
    if (parser.isSet(failing)) {
        // The window takes ownership of its central widget and deletes it, so the bare new needs
        // no matching delete. The shared pointers keep the source, store and host alive for
        // whoever holds them.
        window.setCentralWidget(new DoctrineDisciplineView(std::make_shared<FailingDoctrineSource>(),
                                                           std::make_shared<DoctrineSyntheticLibraryStore>(),
                                                           std::make_shared<SyntheticCitationHost>(),
                                                           DoctrineSyntheticExampleData::validationNotice, 0, &window,
                                                           support));
    } else {
        window.setCentralWidget(new DoctrineDisciplineSyntheticExample(support, &window));
    }
    window.resize(1100, 760);
    window.show();
    return app.exec();
}
