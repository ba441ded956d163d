#pragma once
// File panels and alerts answered from a script: each call takes the next queued answer
// (nothing, or a cancel, when the queue is empty) and keeps the options it was shown.
#include "platform/Dialogs.h"
#include <deque>
#include <functional>
#include <vector>

namespace qm {

class ScriptedDialogs : public Dialogs {
public:
    std::deque<std::optional<QString>> openAnswers, saveAnswers;
    std::vector<OpenPanelOptions> openShown;
    std::vector<SavePanelOptions> saveShown;
    std::function<void()> whileOpen;  // runs while a panel is "open" (e.g. to start other work)
    std::deque<bool> alertAnswers;    // an empty queue answers as a cancel
    std::vector<AlertOptions> alertsShown;
    std::deque<AlertChoice> choiceAnswers;  // an empty queue answers as a cancel
    std::vector<ChoiceAlertOptions> choicesShown;

    std::optional<QString> chooseFileToOpen(const OpenPanelOptions& options) override {
        openShown.push_back(options);
        return next(openAnswers);
    }
    std::optional<QString> chooseFileToSave(const SavePanelOptions& options) override {
        saveShown.push_back(options);
        return next(saveAnswers);
    }

    bool runAlert(const AlertOptions& options) override {
        alertsShown.push_back(options);
        if (whileOpen) whileOpen();
        if (alertAnswers.empty()) return false;
        const bool answer = alertAnswers.front();
        alertAnswers.pop_front();
        return answer;
    }

    AlertChoice runChoiceAlert(const ChoiceAlertOptions& options) override {
        choicesShown.push_back(options);
        if (whileOpen) whileOpen();
        if (choiceAnswers.empty()) return AlertChoice::cancel;
        const AlertChoice answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }

private:
    std::optional<QString> next(std::deque<std::optional<QString>>& answers) {
        if (whileOpen) whileOpen();
        if (answers.empty()) return std::nullopt;
        // Moved out as a QString: copying the optional itself trips GCC 12's flow analysis.
        std::optional<QString> answer;
        if (answers.front()) answer = std::move(*answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace qm
