#pragma once
// One sermon of the Corwell collection, with its full reading text derived once.
#include "corwell/CorwellSermonPage.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

struct CorwellSermon {
    int64_t number = 0;
    int64_t volume = 0;
    int64_t startPage = 0;
    int64_t endPage = 0;
    QString koreanTitle;
    std::optional<QString> englishTitle;
    std::optional<QString> scripture;
    std::vector<CorwellSermonPage> pages;
    std::optional<QString> scriptureText;
    std::optional<QString> introduction;
    std::optional<QString> readingText;
    // Rendered reading text (a non-blank readingText, else the pages joined by an empty
    // line); set by deriveFullText(), which decoding calls once.
    QString fullText;

    bool operator==(const CorwellSermon&) const = default;

    // The reading text from readingText and pages, as fullText holds it.
    static QString derivedFullText(const std::optional<QString>& readingText, const std::vector<CorwellSermonPage>& pages);
    void deriveFullText() { fullText = derivedFullText(readingText, pages); }

    // The first page with that number; the first page for none; nullptr otherwise.
    const CorwellSermonPage* page(std::optional<int64_t> number) const;

    // The lines above a sermon in the full copy and the sermon heading.
    QString readingHeader() const;
};

}  // namespace qm
