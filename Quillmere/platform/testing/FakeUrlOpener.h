#pragma once
// Records every address it is asked to open; `accepts` decides the answer.
#include "platform/UrlOpener.h"
#include <vector>

namespace qm {

class FakeUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return accepts;
    }
    bool accepts = true;
    std::vector<QUrl> opened;
};

}  // namespace qm
