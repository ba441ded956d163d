#pragma once
// The synthetic collection built in memory, as the tests start from it: short pages
// (one or two placeholder sentences each) keep every test fast.
#include "CorwellSyntheticCollection.h"
#include "corwell/CorwellSermonLibrary.h"
#include "corwell/CorwellSermonService.h"
#include <algorithm>
#include <memory>

namespace qm::test {

inline const QByteArray& smallCollectionBytes() {
    static const QByteArray bytes = synthetic::corwellCollectionBytes({.pageLength = 40});
    return bytes;
}

inline const CorwellSermonLibrary& smallCollection() {
    static const CorwellSermonLibrary library = CorwellSermonLibrary::decode(smallCollectionBytes());
    return library;
}

inline CorwellSermon& sermonIn(CorwellSermonLibrary& library, int64_t number) {
    return *std::find_if(library.sermons.begin(), library.sermons.end(),
                         [&](const CorwellSermon& s) { return s.number == number; });
}

// Gives a sermon exactly these pages (and a page range that holds them), keeping it valid.
inline void setPages(CorwellSermonLibrary& library, int64_t number, std::vector<CorwellSermonPage> pages) {
    CorwellSermon& s = sermonIn(library, number);
    s.pages = std::move(pages);
    s.startPage = s.pages.front().page;
    s.endPage = s.pages.back().page;
    s.readingText.reset();
    s.deriveFullText();
}

inline std::shared_ptr<CorwellSermonService> serviceOver(CorwellSermonLibrary library) {
    return std::make_shared<CorwellSermonService>(std::move(library));
}

}  // namespace qm::test
