// One tick of an inline suggestion (the user unticks one of 200 suggestions, and the proposal
// form, the resolved text, their items and the round trip are made again) over 10 and 50
// pages of styled Korean text, alternately beside a plain QString copy of the text with the
// edits spliced in, and beside the 100 ms within which a tick still feels immediate.
#include "SideBySide.h"
#include "ai-proposals/AIProposalActions.h"
#include "host-automation/richtext/HtmlTextReader.h"
#include "host-automation/richtext/RtfWriter.h"
#include "platform/Pasteboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace qm;

namespace {

struct TickModel : AIProposalModel {
    QString s, title, original, text;
    bool busy = false, canApply = false, cancelled = false;
    std::optional<PendingAIProposal> pending;
    std::optional<AIProposalRecord> last;
    std::optional<AIApplicationHistoryMode> history;
    AIToolTextMap options, prompts;
    AIToolModeMap modes;
    const QString& status() const override { return s; }
    void setStatus(const QString& v) override { s = v; }
    const bool& isBusy() const override { return busy; }
    void setIsBusy(const bool& v) override { busy = v; }
    const QString& pendingAITitle() const override { return title; }
    void setPendingAITitle(const QString& v) override { title = v; }
    const QString& pendingAIOriginal() const override { return original; }
    void setPendingAIOriginal(const QString& v) override { original = v; }
    const QString& pendingAIText() const override { return text; }
    void setPendingAIText(const QString& v) override { text = v; }
    const bool& canApplyPendingAIResult() const override { return canApply; }
    void setCanApplyPendingAIResult(const bool& v) override { canApply = v; }
    const std::optional<PendingAIProposal>& pendingAIProposal() const override { return pending; }
    void setPendingAIProposal(const std::optional<PendingAIProposal>& v) override { pending = v; }
    const std::optional<AIProposalRecord>& lastAIProposal() const override { return last; }
    void setLastAIProposal(const std::optional<AIProposalRecord>& v) override { last = v; }
    const std::optional<AIApplicationHistoryMode>& aiHistoryMode() const override { return history; }
    void setAiHistoryMode(const std::optional<AIApplicationHistoryMode>& v) override { history = v; }
    const AIToolTextMap& aiOptions() const override { return options; }
    const AIToolTextMap& aiPrompts() const override { return prompts; }
    const AIToolModeMap& aiProposalModes() const override { return modes; }
    void setAiProposalModes(const AIToolModeMap& v) override { modes = v; }
    QString aiCustomTranslationLanguage() const override { return {}; }
    bool isOperationCancelled() const override { return cancelled; }
    void setOperationCancelled(bool v) override { cancelled = v; }
    void setActiveAIRequest(std::shared_ptr<CancellationToken>) override {}
    void clearActiveAIRequest() override {}
    AIRequestConfiguration aiRequestConfiguration() const override { return {}; }
    Task<std::optional<QString>> aiAPIKeyForRequest() override { co_return std::nullopt; }
};

constexpr int kPageCharacters = 1800;  // one A4 page of Korean manuscript

// Numbered sentences ("제N문장") so each suggestion's original occurs once; a font change
// per sentence, as a styled manuscript has.
AttributedText manuscript(int pages) {
    AttributedText t;
    for (int n = 1; t.length() < pages * kPageCharacters; ++n) {
        TextAttributes a;
        a.font = TextFont{QStringLiteral("Noto Serif CJK KR"), 11.0 + n % 2, n % 5 == 0, false};
        t.appendText(QStringLiteral("우리는 제%1문장에서 하나님의 은혜와 사랑을 함께 나눕니다. ").arg(n), a);
        if (n % 8 == 0) t.appendText(QStringLiteral("\n"), a);
    }
    return t;
}

QString answer(int sentences, int edits) {
    QString items;
    const int step = sentences / edits;
    for (int i = 0; i < edits; ++i) {
        if (i) items += QLatin1Char(',');
        items += QStringLiteral(R"({"original":"제%1문장에서","replacement":"제%1문장을 통해","action":"replace"})")
                     .arg(1 + i * step);
    }
    return QStringLiteral("{\"suggestions\":[") + items + QStringLiteral("]}");
}

void BM_SuggestionTick(benchmark::State& state) {
    const int pages = int(state.range(0));
    const AttributedText rich = manuscript(pages);
    const QString text = rich.string();
    const int sentences = int(text.count(QStringLiteral("문장에서")));
    CaptureResult capture;
    capture.text = text;
    capture.documentToken = QUuid::createUuid();
    capture.pasteboardItems = std::vector<StoredPasteboardItem>{StoredPasteboardItem(
        {{pasteboard_types::plainText, text.toUtf8()}, {pasteboard_types::rtf, RtfWriter::rtfData(rich)}})};
    TickModel model;
    AIProposalActions actions(model, {});
    actions.stageAIEditingResult(AIToolKind::proofread, AIProposalMode::inline_, capture, answer(sentences, 200));
    if (!model.pending || model.pending->selection->suggestions.size() != 200) {
        state.SkipWithError("staging failed");
        return;
    }
    // The floor: the resolved text made again by a plain QString copy with the 200 edits
    // spliced in at places found before timing (one of them left out, as a tick does).
    std::vector<std::pair<qsizetype, int>> places;  // where "제N문장에서" starts, and N
    const int step = sentences / 200;
    for (int i = 0; i < 200; ++i) {
        const int n = 1 + i * step;
        places.push_back({text.indexOf(QStringLiteral("제%1문장에서").arg(n)), n});
    }
    std::sort(places.begin(), places.end());
    int index = 0, left = 0;
    bool select = false;
    qm::bench::sideBySide(
        state, 9, "plain_copy",
        [&] {
            actions.setPendingAISuggestionSelected(select, index);
            if (select) index = (index + 37) % 200;
            select = !select;  // untick, then tick again
        },
        [&] {
            QString out;
            out.reserve(text.size() + 200 * 8);
            qsizetype at = 0;
            for (int i = 0; i < 200; ++i) {
                if (i == left) continue;
                const auto [place, n] = places[size_t(i)];
                out.append(QStringView(text).mid(at, place - at));
                out.append(QStringLiteral("제%1문장을 통해").arg(n));
                at = place + QStringLiteral("제%1문장에서").arg(n).size();
            }
            out.append(QStringView(text).mid(at));
            benchmark::DoNotOptimize(out);
            left = (left + 37) % 200;
        });
    state.counters["immediate_ms"] = 100;
    state.counters["pages"] = pages;
    state.counters["characters"] = double(text.size());
    if (model.pending->applicationBlocked) state.SkipWithError("a tick blocked the proposal");
}
BENCHMARK(BM_SuggestionTick)->Arg(10)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
