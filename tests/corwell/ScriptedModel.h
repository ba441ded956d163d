#pragma once
// A stand-in for the AI model: records every (text, instruction) it is sent and answers
// from a script, in order. An answer may also be an error to throw, or an action to run
// while the request is "in flight".
#include "corwell/CorwellMeaningSearch.h"
#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>

namespace qm::test {

class ScriptedModel {
public:
    struct Call {
        QString text;
        QString instruction;
    };

    void reply(QString text) {
        m_script.push_back([text] { return text; });
    }
    void fail(std::exception_ptr error) {
        m_script.push_back([error]() -> QString { std::rethrow_exception(error); });
    }
    void replyAfter(std::function<void()> during, QString text) {
        m_script.push_back([during, text] {
            during();
            return text;
        });
    }

    const std::vector<Call>& calls() const { return m_calls; }

    CorwellMeaningSearch::Generate generate() {
        return [this](QString text, QString instruction) {
            m_calls.push_back({text, instruction});
            if (m_script.empty()) return answer([]() -> QString { throw std::logic_error("no scripted reply left"); });
            auto next = std::move(m_script.front());
            m_script.pop_front();
            return answer(std::move(next));
        };
    }

private:
    static Task<QString> answer(std::function<QString()> produce) { co_return produce(); }

    std::deque<std::function<QString()>> m_script;
    std::vector<Call> m_calls;
};

}  // namespace qm::test
