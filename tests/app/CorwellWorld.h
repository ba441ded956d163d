/*
 * Builds an application model whose sermons come from a small generated collection and whose host
 * and clipboard writes land in vectors a test can read. The constructor takes the base world's
 * services, swaps in these substitutes, lets the caller adjust them, and only then creates the
 * model and sets its sermon and citation defaults. A test opens the load gate, calls load() and
 * then search(), and reads the outcome from the model.
 */
#pragma once
// One application model over the generated Corwell collection with an installed pack: a
// collection loader the test releases by hand, a host and a clipboard that record.
#include "AppModelWorld.h"
#include "CorwellTestCollection.h"
#include "FakePackStore.h"
#include <atomic>
#include <set>

namespace qm::test {

inline const QString kCorwellTestFont = QStringLiteral("Noto Serif CJK KR");
inline const QString kCorwellHostMessage = QStringLiteral("문서에서 삽입 결과를 확인해 주세요.");
inline const QString kUntouched = QStringLiteral("(손대지 않음)");

class CorwellRecordingHost : public SermonHostWriter {
public:
    std::vector<QString> texts;
    // Keeps just the plain string, dropping styling and the other two arguments, and answers with
    // a fixed message a test can look for in the model.
    Task<ScrivelWriteResult> applyStyledText(AttributedText text, std::optional<QString>, bool) override {
        texts.push_back(text.string());
        co_return ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, kCorwellHostMessage, std::nullopt};
    }
    Task<ScrivelWriteResult> applyImage(QString) override { co_return ScrivelWriteResult{}; }
};

inline std::set<int64_t> sermonsOf(const std::vector<CorwellSearchResult>& results) {
    std::set<int64_t> out;
    for (const auto& r : results) out.insert(r.sermonNumber);
    return out;
}

struct CorwellWorld {
    AppModelWorld app;
    std::shared_ptr<FakePackStore> packs;
    Gate loadGate;
    std::atomic<int> loads{0};
    CorwellRecordingHost host;
    std::vector<QString> clipboard;
    bool clipboardFails = false;
    // Declared last so that it is destroyed first: the callbacks it was given point at the gate,
    // the counter and the clipboard above.
    std::unique_ptr<AppModel> model;

    explicit CorwellWorld(const std::function<void(AppServices&)>& adjust = {}) {
        app.fonts = {{kCorwellTestFont, QStringLiteral("본명조"), QStringLiteral("NotoSerifCJKkr-Regular")}};
        AppServices s = app.services();
        packs = std::make_shared<FakePackStore>(app.support + QStringLiteral("/VantorPacks"));
        packs->installed = VantorPackStore::InstalledSummary{QStringLiteral("8F1C6A52-6B5E-4C2F-9B4E-0C6D2A1E7F11"),
                                                             QStringLiteral("퀼미어 팩 1"),
                                                             QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC), 659, 1};
        s.vantorPackStore = packs;
        s.corwellLoader = [this](const CancellationToken*) {
            // The count rises after the gate, so loads stays 0 while a load is still held here.
            loadGate.pass();
            ++loads;
            return std::make_shared<CorwellSermonService>(smallCollection());
        };
        // The owner is empty and the pointer leads to the member, so this shared_ptr never deletes
        // the host; the world must outlive whoever holds the writer.
        s.sermonHostWriter = std::shared_ptr<SermonHostWriter>(std::shared_ptr<void>(), &host);
        s.templateClipboardWriter.writeValue = [this](const QString& text, const std::vector<StoredPasteboardItem>&) {
            clipboard.push_back(text);
            return clipboardFails ? TemplateClipboardWriter::Result::failed(true) : TemplateClipboardWriter::Result::success();
        };
        s.isIsolated = [] { return false; };
        if (adjust) adjust(s);
        model = std::make_unique<AppModel>(s);
        model->setSermonDefaultFontName(kCorwellTestFont);
        model->setSermonDefaultLineSpacingMode(SermonLineSpacingMode::custom);
        // Citations short enough to write out: "[코웰설교 12번]".
        model->setCorwellCitationIncludesTitle(false);
        model->setCorwellCitationIncludesScripture(false);
        model->setCorwellCitationIncludesPage(false);
    }
    void load() { waitFor(model->vantorPacks().prepareCorwellSermons()); }
    void search(const QString& query) {
        model->setCorwellSearchQuery(query);
        waitFor(model->corwell().searchCorwellSermons());
    }
};

}  // namespace qm::test
