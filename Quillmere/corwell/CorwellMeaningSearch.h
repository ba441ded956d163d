#pragma once
// The AI-assisted meaning search: the model expands a question into terms, a local
// sentence index scores candidate passages, the model ranks them by number only, and the
// picks are mapped back onto stored sentences. The model never writes quoted text.
#include "corwell/CorwellMeaningIndex.h"
#include "corwell/CorwellSearchResult.h"
#include "foundation/Async.h"
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class CorwellSermonService;

struct CorwellMeaningSearch {
    CorwellMeaningSearch() = delete;
    using IndexedSermon = CorwellMeaningIndexedSermon;
    using Candidate = CorwellMeaningCandidate;
    // One request to the model: the text to send and the instruction; returns the reply.
    using Generate = std::function<Task<QString>(QString text, QString instruction)>;

    class Failure : public std::exception {
    public:
        enum class Kind { queryTooLong,
                          invalidResponse };
        explicit Failure(Kind kind);
        Kind kind() const { return m_kind; }
        QString description() const;
        const char* what() const noexcept override { return m_what.c_str(); }
        bool operator==(const Failure& o) const { return m_kind == o.m_kind; }
    private:
        Kind m_kind;
        std::string m_what;
    };

    static constexpr int kMaxQueryLength = 500;
    static constexpr int64_t kMaxCandidates = 24;
    static constexpr size_t kMaxResults = 12;

    // The whole pipeline; at most 12 results in the model's order. Throws
    // CorwellSermonError::emptySearch, Failure, generate's own errors unchanged, or
    // CorwellCancelled. The candidate scan runs on the thread pool and stops with cancel.
    static Task<std::vector<CorwellSearchResult>> search(QString query, std::shared_ptr<const CorwellSermonService> service,
                                                         Generate generate, CancellationToken cancel = {});

    static const QString& expansionPrompt();
    static const QString& rankingPrompt();

    // NFC, lower case, white-space runs one space; punctuation stays.
    static QString fold(const QString& text);
    // The folded question and the first eight model phrases, plus single words of the
    // phrases of two or more words; distinct and ascending.
    static QStringList retrievalTerms(const QString& query, const QStringList& expandedTerms);
    static std::vector<IndexedSermon> index(const std::vector<CorwellSermon>& sermons, const CancellationToken* cancel = nullptr);
    static std::vector<Candidate> candidates(const std::vector<IndexedSermon>& index, const QStringList& terms, int64_t limit,
                                             const CancellationToken* cancel = nullptr);
    // The model's ranking reply mapped back to results; refuses the whole answer on any bad pick.
    static std::vector<CorwellSearchResult> resolve(const QString& reply, const std::vector<Candidate>& candidates);
    // The ranking request's text: {"query":…,"passages":[{"id":…,"sermon":…,"title":…,"sentences":[…]}]}.
    static QString promptJson(const QString& query, const std::vector<Candidate>& candidates);
    // The model's expansion reply: its "terms". Throws Failure(invalidResponse).
    static QStringList decodeExpansion(const QString& reply);
};

}  // namespace qm
