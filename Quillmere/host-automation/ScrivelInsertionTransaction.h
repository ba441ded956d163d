#pragma once
// One insertion in two moments: prepare captures the insertion point under a token for the
// preview; commit proves the host is still exactly as captured and only then pastes. A token
// is good for one commit; at most 24 tokens and 4,000,000 UTF-16 units of captured documents
// are held, oldest evicted first. Lives on the main thread.
#include "foundation/Async.h"
#include "host-automation/AutomationError.h"
#include "host-automation/ScrivelInsertionDriver.h"
#include "host-automation/ScrivelInsertionError.h"
#include "host-automation/ScrivelPreparedInsertion.h"
#include "host-automation/ScrivelWriteResult.h"
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <vector>

namespace qm {

template <class Driver> class ScrivelInsertionTransaction {
public:
    using Context = typename Driver::Context;
    using Capture = ScrivelInsertionCapture<Context>;
    using PayloadBuilder = std::function<std::vector<StoredPasteboardItem>()>;

    static constexpr int64_t kMaximumCharacters = 4'000'000;
    static constexpr size_t kMaximumTokens = 24;
    // The user's pasteboard comes back no sooner than this after the paste key.
    static constexpr std::chrono::milliseconds kHoldAfterPaste{450};
    static QString sentMessage() { return QStringLiteral("문서에서 삽입 결과를 확인해 주세요."); }

    ScrivelInsertionTransaction(Driver& driver, Sleeper& sleeper) : m_driver(driver), m_sleeper(sleeper) {}

    Task<ScrivelPreparedInsertion> prepare(CancellationToken task = {}) {
        co_await m_driver.beginOperation();
        std::optional<Capture> captured;
        try {
            checkCancelled(task);
            captured.emplace(co_await m_driver.capture());
            checkCancelled(task);
            checkShape(*captured);
            co_await m_driver.validate(captured->context);
        } catch (...) {
            m_driver.endOperation();
            throw;
        }
        const int64_t length = captured->document->size();
        for (;;) {
            while (m_order.size() >= kMaximumTokens) invalidate(m_order.front());
            if (length + heldCharacters() <= kMaximumCharacters) break;
            invalidate(m_order.front());
        }
        const ScrivelInsertionToken token = ScrivelInsertionToken::make();
        ScrivelPreparedInsertion prepared{token, captured->documentSummary, captured->selectionSummary,
                                          *captured->range};
        m_captures.emplace(token, std::move(*captured));
        m_order.push_back(token);
        m_driver.endOperation();
        co_return prepared;
    }

    // False when the token is not held; throws (dropping the token) when the capture no longer holds.
    Task<bool> revalidate(ScrivelInsertionToken token, CancellationToken task = {}) {
        auto held = m_captures.find(token);
        if (held == m_captures.end()) co_return false;
        // Kept by value: an invalidation during activation erases the map entry.
        const Capture capture = held->second;
        try {
            co_await m_driver.beginOperation();
        } catch (...) {
            invalidate(token);
            throw;
        }
        try {
            checkCancelled(task);
            co_await m_driver.activate(capture.context);
            checkCancelled(task);
        } catch (...) {
            m_driver.endOperation();
            invalidate(token);
            throw;
        }
        if (!m_captures.contains(token)) {
            m_driver.endOperation();
            co_return false;
        }
        try {
            checkShape(capture);
            co_await m_driver.validate(capture.context);
        } catch (...) {
            m_driver.endOperation();
            invalidate(token);
            throw;
        }
        m_driver.endOperation();
        co_return true;
    }

    // Never throws: every failure is a failed result with its text.
    Task<ScrivelWriteResult> commit(ScrivelInsertionToken token, PayloadBuilder makePayload,
                                    CancellationToken task = {}) {
        auto held = m_captures.find(token);
        if (held == m_captures.end()) co_return failed(localizedDescription(ScrivelInsertionError::expiredToken));
        const Capture capture = std::move(held->second);
        invalidate(token);  // consumed by its first commit, whatever the outcome
        try {
            co_await m_driver.beginOperation();
        } catch (...) {
            co_return failed(insertionFailureMessage(std::current_exception()));
        }
        std::optional<ScrivelInstalledClipboard> installed;
        try {
            checkCancelled(task);
            co_await m_driver.activate(capture.context);
            checkCancelled(task);
            checkShape(capture);
            co_await m_driver.validate(capture.context);
            const std::vector<StoredPasteboardItem> payload = makePayload();
            checkCancelled(task);
            co_await m_driver.validate(capture.context);
            installed.emplace(m_driver.install(payload));
            checkCancelled(task);
            co_await m_driver.validate(capture.context);
            if (!installed->isOwned()) throw ScrivelInsertionFailure(ScrivelInsertionError::clipboardFailed);
            m_driver.paste(capture.context);
        } catch (...) {
            const QString message = insertionFailureMessage(std::current_exception());
            if (installed) installed->restore();
            m_driver.endOperation();
            co_return failed(message);
        }
        // Both started now; the hold is not cut short by a cancellation of this commit.
        Task<void> hold = m_sleeper.sleep(kHoldAfterPaste);
        co_await m_driver.settleAfterPaste();
        co_await hold;
        installed->restore();
        m_driver.endOperation();
        co_return ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, sentMessage(), std::nullopt};
    }

    // Drops the token and its capture; a token not held is ignored.
    void invalidate(ScrivelInsertionToken token) {
        m_captures.erase(token);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), token), m_order.end());
    }

    bool holds(ScrivelInsertionToken token) const { return m_captures.contains(token); }
    // Held tokens, oldest first.
    const std::vector<ScrivelInsertionToken>& order() const { return m_order; }

private:
    static void checkCancelled(const CancellationToken& task) {
        if (task.isCancelled()) throw OperationCancelled();
    }

    static void checkShape(const Capture& c) {
        const auto refuse = [] { throw ScrivelInsertionFailure(ScrivelInsertionError::unavailableContext); };
        if (!c.isEditable || !c.document || !c.range) refuse();
        const int64_t length = c.document->size();
        if (length > kMaximumCharacters) refuse();
        const DocumentTextRange& r = *c.range;
        if (r.location < 0 || r.length < 0 || r.location > length || r.length > length - r.location) refuse();
    }

    int64_t heldCharacters() const {
        int64_t sum = 0;
        for (const auto& [token, capture] : m_captures) sum += capture.document ? capture.document->size() : 0;
        return sum;
    }

    static ScrivelWriteResult failed(QString message) {
        return ScrivelWriteResult{ScrivelWriteState::failed, std::move(message), std::nullopt};
    }

    Driver& m_driver;
    Sleeper& m_sleeper;
    std::map<ScrivelInsertionToken, Capture> m_captures;
    std::vector<ScrivelInsertionToken> m_order;
};

}  // namespace qm
