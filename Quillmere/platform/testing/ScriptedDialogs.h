#pragma once
// File panels answered from a script: each call takes the next queued answer (nothing when
// the queue is empty, as a cancel) and keeps the options it was shown.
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
    std::function<void()> whileOpen;   // runs while a panel is "open" (e.g. to start other work)

    std::optional<QString> chooseFileToOpen(const OpenPanelOptions& options) override {
        openShown.push_back(options);
        return next(openAnswers);
    }
    std::optional<QString> chooseFileToSave(const SavePanelOptions& options) override {
        saveShown.push_back(options);
        return next(saveAnswers);
    }

private:
    std::optional<QString> next(std::deque<std::optional<QString>>& answers) {
        if (whileOpen) whileOpen();
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace qm
