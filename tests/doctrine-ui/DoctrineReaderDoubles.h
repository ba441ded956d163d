#pragma once
// Doubles for the reader model's tests: a data source whose answers can be held and released
// in any order, a library store that records every save, and a sleeper on virtual time that
// wakes its sleepers only when the test moves time on.
#include "../doctrine-core/DoctrineBuilders.h"
#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-core/DoctrineUserLibraryStore.h"
#include "doctrine-ui/DoctrineOneShot.h"

#include <QStringList>
#include <map>
#include <stdexcept>

namespace doctrine::test {

// A gate a fake answer waits behind until the test opens it.
using ReaderGate = std::shared_ptr<DoctrineOneShot>;
inline ReaderGate closedGate() { return std::make_shared<DoctrineOneShot>(); }

struct ReaderSearchCall {
    QString query;
    EditionID edition;
    int64_t limit = 0;
};

class HeldDoctrineSource final : public DoctrineDataSource {
public:
    std::vector<Edition> editionList;
    std::map<QString, std::vector<TableOfContentsEntry>> tocs;  // by edition id
    std::map<QString, ContentUnit> units;                       // by unit id
    std::vector<SearchResult> searchAnswer;
    std::vector<DoctrineComparisonResult> comparisonAnswer;
    bool failUnits = false, failSearch = false, failComparisons = false;
    bool failEditions = false, failRegulations = false;
    DoctrineDataLoadState stateAfterLoad = DoctrineDataLoadState::ready(DoctrineDataPackSummary{});
    int loads = 0;
    ReaderGate loadGate;  // the next load() waits behind it

    // Gates by unit id; the next search or comparison waits behind its gate if one is set.
    std::map<QString, ReaderGate> unitGates;
    std::map<QString, ReaderGate> tocGates;  // by edition id
    ReaderGate searchGate, comparisonGate;

    QStringList unitCalls;
    std::vector<ReaderSearchCall> searchCalls;
    std::vector<std::pair<EditionID, EditionID>> comparisonCalls;

    void addUnit(const ContentUnit& u) { units[u.id.rawValue()] = u; }

    qm::Task<DoctrineDataLoadState> loadState() override {
        DoctrineDataLoadState answer = stateAfterLoad;
        co_return answer;
    }
    qm::Task<void> load() override {
        ++loads;
        if (auto held = std::exchange(loadGate, nullptr)) co_await wait(held);
    }
    // Answers are copied into a named local first: with g++ 12, `co_return member;` can move the
    // member out (the double would then lose its data on the first answer).
    qm::Task<std::vector<Edition>> editions() override {
        if (failEditions) throw std::runtime_error("editions");
        std::vector<Edition> answer = editionList;
        co_return answer;
    }
    qm::Task<std::vector<Regulation>> regulations(EditionID edition) override {
        if (failRegulations) throw std::runtime_error("regulations");
        co_return std::vector<Regulation>{regulation(QStringLiteral("reg"), edition.rawValue())};
    }
    qm::Task<std::vector<TableOfContentsEntry>> tableOfContents(EditionID edition) override {
        auto gate = tocGates.find(edition.rawValue());
        if (gate != tocGates.end()) {
            auto held = gate->second;
            co_await wait(held);
        }
        std::vector<TableOfContentsEntry> answer = tocs[edition.rawValue()];
        co_return answer;
    }
    qm::Task<std::optional<ContentUnit>> unit(ContentUnitID id) override {
        unitCalls << id.rawValue();
        auto gate = unitGates.find(id.rawValue());
        if (gate != unitGates.end()) {
            auto held = gate->second;
            co_await wait(held);
        }
        if (failUnits) throw std::runtime_error("unit");
        auto it = units.find(id.rawValue());
        std::optional<ContentUnit> answer;
        if (it != units.end()) answer = it->second;
        co_return answer;
    }
    qm::Task<std::vector<SearchResult>> search(QString query, EditionID edition, int64_t limit) override {
        searchCalls.push_back({query, edition, limit});
        if (auto held = std::exchange(searchGate, nullptr)) co_await wait(held);
        if (failSearch) throw std::runtime_error("search");
        std::vector<SearchResult> answer = searchAnswer;
        co_return answer;
    }
    qm::Task<std::vector<DoctrineComparisonResult>> comparisons(EditionID from, EditionID to) override {
        comparisonCalls.emplace_back(from, to);
        if (auto held = std::exchange(comparisonGate, nullptr)) co_await wait(held);
        if (failComparisons) throw std::runtime_error("comparisons");
        std::vector<DoctrineComparisonResult> answer = comparisonAnswer;
        co_return answer;
    }
};

class RecordingLibraryStore final : public DoctrineUserLibraryStore {
public:
    DoctrineUserLibraryState stored;
    std::vector<DoctrineUserLibraryState> saves;  // in the order they reached the store
    bool failSaves = false;
    // Every save waits behind its own gate while holdSaves is true; gates are kept in order.
    bool holdSaves = false;
    std::vector<ReaderGate> saveGates;

    int libraryLoads = 0;
    ReaderGate libraryLoadGate;  // the next loadLibraryState() waits behind it

    qm::Task<DoctrineUserLibraryState> loadLibraryState() override {
        ++libraryLoads;
        if (auto held = std::exchange(libraryLoadGate, nullptr)) co_await wait(held);
        DoctrineUserLibraryState answer = stored;
        co_return answer;
    }
    qm::Task<void> saveLibraryState(DoctrineUserLibraryState state) override {
        if (holdSaves) {
            auto gate = closedGate();
            saveGates.push_back(gate);
            co_await wait(gate);
        }
        if (failSaves) throw std::runtime_error("save");
        saves.push_back(state);
        stored = std::move(state);
    }
};

// Sleeps end only when advance() moves virtual time past them.
class SteppedSleeper final : public qm::Sleeper {
public:
    qm::Task<void> sleep(std::chrono::milliseconds d) override {
        auto gate = closedGate();
        m_sleeping.push_back({m_now + d, gate});
        co_await wait(gate);
    }
    void advance(std::chrono::milliseconds d) {
        const auto until = m_now + d;
        for (;;) {
            auto next = std::min_element(m_sleeping.begin(), m_sleeping.end(),
                                         [](const auto& a, const auto& b) { return a.first < b.first; });
            if (next == m_sleeping.end() || next->first > until) break;
            m_now = next->first;
            auto gate = next->second;
            m_sleeping.erase(next);
            gate->settle(true);
        }
        m_now = until;
    }
    std::chrono::milliseconds now() const { return m_now; }
    size_t sleeping() const { return m_sleeping.size(); }
    // Wakes every sleeper still waiting: a suspended sleep holds this sleeper, so unwoken
    // work would keep both alive for good.
    void wakeAll() { advance(std::chrono::milliseconds::max() - m_now); }

private:
    std::chrono::milliseconds m_now{0};
    std::vector<std::pair<std::chrono::milliseconds, ReaderGate>> m_sleeping;
};

}  // namespace doctrine::test
