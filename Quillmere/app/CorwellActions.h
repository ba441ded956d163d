#pragma once
// The Corwell sermons' actions, one object held by the model: search by number, words or
// meaning, the number grid and the selection, the current quotation and its citation, and
// copying or inserting it. A result, notice or status applies only while the search
// generation it began with is current. Every action but the load, cancel,
// selectCorwellSermon and the citation refresh does nothing while the model is busy.
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSermon.h"
#include "foundation/Async.h"
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace qm {

class AppModel;

class CorwellActions {
public:
    explicit CorwellActions(AppModel& model) : m_model(model) {}

    const CorwellSermon* selectedCorwellSermon() const;  // none unless loaded and selected
    QString corwellFullCopyText() const;
    std::vector<const CorwellSermon*> corwellQuickSermons() const;  // the grid's block, by number
    Task<void> searchCorwellSermons();
    Task<void> findCorwellSermonNumber();
    Task<void> searchCorwellByMeaning(std::vector<CorwellSearchResult> fallbackResults = {}, bool automatic = false,
                                      std::optional<QString> requestedQuery = std::nullopt);
    void cancelCorwellSearch();
    void resetCorwellSearch();
    void selectCorwellQuickRange(int64_t start);
    void selectCorwellQuickSermon(int64_t number);
    void selectCorwellSermon(int64_t number);
    void searchCorwellSermonNumber();
    // True when the result's quotation was confirmed in the stored sermon and made current.
    bool prepareCorwellSearchQuotation(const CorwellSearchResult& result, bool includeBefore, bool includeAfter);
    void refreshCorwellCitationPreview(bool requestScroll);
    void copyCorwellQuotation();
    Task<void> insertCorwellQuotation();
    Task<void> insertCorwellCitationOnly();
    void copyCorwellFullSermon();

private:
    void showCorwellLiteralFallback(const std::vector<CorwellSearchResult>& results, const QString& query,
                                    const QString& errorText);
    Task<void> runCorwellMeaningSearch(std::vector<CorwellSearchResult> fallbackResults, bool automatic,
                                       QString query, QUuid generation);

    AppModel& m_model;
};

}  // namespace qm
