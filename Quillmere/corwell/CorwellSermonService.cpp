#include "corwell/CorwellSermonService.h"

#include "corwell/CorwellSermonError.h"
#include "foundation/Text.h"

#include <map>
#include <set>

namespace qm {

namespace {

// Nothing left once white space and line breaks are trimmed.
bool isBlank(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (!text::isWhitespaceOrNewline(c)) return false;
    return true;
}

[[noreturn]] void invalid(const QString& detail) { throw CorwellSermonError::invalidResource(detail); }

bool pagesAreValid(const CorwellSermon& s, int64_t volumePages) {
    if (isBlank(s.koreanTitle) || s.startPage < 1 || s.startPage > s.endPage || s.endPage > volumePages || s.pages.empty())
        return false;
    int64_t previous = 0;
    for (size_t i = 0; i < s.pages.size(); ++i) {
        const CorwellSermonPage& p = s.pages[i];
        if (i > 0 && p.page <= previous) return false;   // ascending, no repeats
        previous = p.page;
        if (p.page < s.startPage || p.page > s.endPage || isBlank(p.text)) return false;
    }
    return true;
}

}  // namespace

CorwellSermonService::CorwellSermonService(CorwellSermonLibrary library) : m_library(std::move(library)) {
    validate(m_library);
}

void CorwellSermonService::validate(const CorwellSermonLibrary& library) {
    if (library.schemaVersion != 1) invalid(QStringLiteral("지원하지 않는 자료 형식입니다."));
    if (library.title != QStringLiteral("코웰 설교전집") || library.sermonCount != 150 || library.pageCount != 2680 ||
        library.sourceVolumes.size() != 7 || library.sermons.size() != 150)
        invalid(QStringLiteral("권수·설교 수·쪽수 정보가 원본과 다릅니다."));

    std::set<int64_t> numbers;
    for (const CorwellSermon& s : library.sermons) numbers.insert(s.number);
    if (numbers.size() != 150 || *numbers.begin() != 1 || *numbers.rbegin() != 150)
        invalid(QStringLiteral("설교 번호가 빠졌거나 중복되었습니다."));

    std::map<int64_t, int64_t> volumePages;
    int64_t totalPages = 0;
    bool overflow = false;
    for (const CorwellSourceVolume& v : library.sourceVolumes) {
        volumePages.emplace(v.volume, v.pageCount);
        overflow = overflow || __builtin_add_overflow(totalPages, v.pageCount, &totalPages);
    }
    if (volumePages.size() != 7) invalid(QStringLiteral("원본 권 정보가 중복되었습니다."));
    if (volumePages.begin()->first != 1 || volumePages.rbegin()->first != 7 || overflow || totalPages != 2680)
        invalid(QStringLiteral("원본 권별 정보가 올바르지 않습니다."));

    for (const CorwellSermon& s : library.sermons) {
        auto volume = volumePages.find(s.volume);
        if (volume == volumePages.end() || !pagesAreValid(s, volume->second))
            invalid(QString::number(s.number) + QStringLiteral("번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."));
    }
}

}  // namespace qm
