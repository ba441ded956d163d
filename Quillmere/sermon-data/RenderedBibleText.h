#pragma once
// A rendered passage: its text, where continuous layout put the verse numbers (UTF-16
// ranges of `text`, for styling), the quality notices and whether any verse has text.
#include "BibleContentQualityNotice.h"
#include "foundation/Text.h"
#include <QSet>
#include <QString>
#include <vector>

namespace qm {

struct RenderedBibleText {
    QString text;
    std::vector<text::Utf16Range> verseNumberRanges;
    std::vector<BibleContentQualityNotice> qualityNotices;  // unique by id, first seen first
    bool containsBibleBodyText = false;

    // The prefix in front; ranges move right by its UTF-16 length.
    RenderedBibleText prefixed(const QString& prefix) const {
        RenderedBibleText copy = *this;
        copy.text = prefix + text;
        for (auto& r : copy.verseNumberRanges) r.location += prefix.size();
        return copy;
    }
};

// Accumulates a rendered passage; a notice id is taken once.
struct RenderedBibleTextBuilder {
    QString text;
    std::vector<text::Utf16Range> verseNumberRanges;
    std::vector<BibleContentQualityNotice> qualityNotices;
    QSet<QString> noticeIDs;
    bool containsBibleBodyText = false;

    void appendNotice(const BibleContentQualityNotice& notice) {
        const QString id = notice.id();
        if (noticeIDs.contains(id)) return;
        noticeIDs.insert(id);
        qualityNotices.push_back(notice);
    }
    RenderedBibleText result() const& { return {text, verseNumberRanges, qualityNotices, containsBibleBodyText}; }
    RenderedBibleText result() && {
        return {std::move(text), std::move(verseNumberRanges), std::move(qualityNotices), containsBibleBodyText};
    }
};

// One reading as the church calendar names it.
struct BibleStructuredRange {
    QString bookID;
    QString bookName;
    int64_t startChapter = 0;
    std::optional<int64_t> startVerse;
    int64_t endChapter = 0;
    std::optional<int64_t> endVerse;
    bool includesPartialVerse = false;
};

}  // namespace qm
