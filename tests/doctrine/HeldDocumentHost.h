/*
 * Plays the document side of the citation bridge and lets a test hold each asynchronous call half
 * way. A capture, revalidation or apply logs itself first, then, if its hold flag is set, adds a
 * new gate to the matching list and suspends until the test opens that gate. Answers and errors
 * are read from the public fields after the gate, so a test can still change them while a call is
 * held. Nothing is locked, so calls and gate openings belong on one thread.
 */
#pragma once
// A document host for the citation bridge whose captures, checks and writes complete when the
// test says so. Contexts are numbered 1, 2, ... in capture order; every call is logged as
// "capture", "revalidate N", "discard N" or "apply N".
#include "doctrine/DoctrineCitationHost.h"
#include "doctrine/ScrivelDoctrineCitationHost.h"

#include <QStringList>
#include <coroutine>
#include <memory>
#include <vector>

namespace qm::test {

// Opens once; every coroutine waiting on it resumes then.
class CitationGate {
public:
    bool isOpen() const { return m_open; }
    void open() {
        if (m_open) return;
        m_open = true;
        // The handles move to a local list before any is resumed, because a resumed coroutine may
        // drop the last owner of this gate; the loop then no longer touches it. m_open is already
        // true, so a coroutine awaiting again passes straight through.
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (auto h : waiters) h.resume();
    }
    struct Awaiter {
        CitationGate* gate;
        bool await_ready() const { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> h) { gate->m_waiters.push_back(h); }
        void await_resume() const {}
    };

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};
// The awaiter keeps a raw pointer, so the caller must hold the shared_ptr across the co_await, as
// the host's local gate variables do.
inline CitationGate::Awaiter passage(const std::shared_ptr<CitationGate>& gate) { return {gate.get()}; }

// The number is padded to twelve decimal digits as the last group: 7 gives
// 00000000-0000-4000-8000-000000000007, and contextNumber reads those digits back as 7.
inline QUuid numberedContext(int n) {
    return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}
inline int contextNumber(const QUuid& id) { return id.toString(QUuid::WithoutBraces).right(12).toInt(); }

class HeldDocumentHost final : public DoctrineCitationHost {
public:
    QStringList log;
    bool holdCaptures = false, holdRevalidations = false, holdApplies = false;
    // In order of held calls. A call made while its flag is off adds no gate, so an index here
    // need not match a context number.
    std::vector<std::shared_ptr<CitationGate>> captureGates, revalidationGates, applyGates;

    // What the next captures give.
    bool editable = true;
    DocumentTextRange range{3, 0};
    std::exception_ptr captureError;
    bool revalidateAnswer = true;
    std::exception_ptr revalidateError;
    ScrivelWriteResult applyAnswer{ScrivelWriteState::sentUnconfirmed, QStringLiteral("문서에서 삽입 결과를 확인해 주세요."),
                                   std::nullopt};
    // Kept so that a test can see whether an apply was cancelled; the host itself does not look at
    // its tokens.
    std::vector<CancellationToken> applyTokens;

    Task<DoctrineCitationHostContext> captureContext(CancellationToken) override {
        log << QStringLiteral("capture");
        // Numbered before the gate, so contexts follow the order of the calls even if the gates
        // open in another order. A capture that then throws has still used up its number.
        const int n = ++m_captured;
        if (holdCaptures) {
            auto gate = std::make_shared<CitationGate>();
            captureGates.push_back(gate);
            co_await passage(gate);
        }
        if (captureError) std::rethrow_exception(captureError);
        co_return DoctrineCitationHostContext{numberedContext(n), QStringLiteral("설교 원고"),
                                              range.length ? QStringLiteral("선택한 글") : QStringLiteral("커서 위치"),
                                              range, editable};
    }
    Task<bool> revalidate(DoctrineCitationHostContext context, CancellationToken) override {
        log << QStringLiteral("revalidate %1").arg(contextNumber(context.token));
        if (holdRevalidations) {
            auto gate = std::make_shared<CitationGate>();
            revalidationGates.push_back(gate);
            co_await passage(gate);
        }
        if (revalidateError) std::rethrow_exception(revalidateError);
        co_return revalidateAnswer;
    }
    void discard(const DoctrineCitationHostContext& context) override {
        log << QStringLiteral("discard %1").arg(contextNumber(context.token));
    }
    Task<ScrivelWriteResult> applyRevalidating(DoctrineCitationPayload, DoctrineCitationHostContext expected,
                                               CancellationToken task) override {
        log << QStringLiteral("apply %1").arg(contextNumber(expected.token));
        applyTokens.push_back(task);
        if (holdApplies) {
            auto gate = std::make_shared<CitationGate>();
            applyGates.push_back(gate);
            co_await passage(gate);
        }
        ScrivelWriteResult answer = applyAnswer;
        co_return answer;
    }

private:
    int m_captured = 0;
};

}  // namespace qm::test
