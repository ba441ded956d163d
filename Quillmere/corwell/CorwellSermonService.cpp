/*
 * Checks a decoded collection against fixed totals, then builds the tables that searches read. The
 * constructor validates before it indexes, so the indexing loops can count on unique sermon
 * numbers and ordered, non-empty page lists. The number map and the page entries hold pointers
 * into m_library, which therefore must not be altered once they exist. decodeAndValidate applies
 * the same checks but keeps no index. Page bodies and title texts both go through normalized, so
 * they are compared in one form.
 */
#include "corwell/CorwellSermonService.h"
#include "corwell/CorwellMeaningIndex.h"
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellText.h"
#include "foundation/Async.h"
#include "foundation/Json.h"
#include <algorithm>
#include <set>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace qm {

namespace {

const QString kCollectionTitle = QStringLiteral("코웰 설교전집");
constexpr int64_t kSermonCount = 150;
constexpr int64_t kPageCount = 2680;
constexpr size_t kVolumeCount = 7;

[[noreturn]] void invalid(const QString& detail) { throw CorwellSermonError::invalidResource(detail); }

// Page numbers must rise strictly but may skip: for a sermon on pages 10 to 12, entries 10 and 12
// pass, while 10, 10 or 12, 11 fail. An unknown volume fails first, since the last page allowed
// comes from that volume's count.
bool sermonIsSound(const CorwellSermon& s, const std::map<int64_t, int64_t>& volumePages) {
    const auto volume = volumePages.find(s.volume);
    if (volume == volumePages.end()) return false;
    if (corwell::isBlank(s.koreanTitle)) return false;
    if (s.startPage < 1 || s.startPage > s.endPage || s.endPage > volume->second) return false;
    if (s.pages.empty()) return false;
    for (size_t i = 0; i < s.pages.size(); ++i) {
        const auto& p = s.pages[i];
        if (i > 0 && p.page <= s.pages[i - 1].page) return false;
        if (p.page < s.startPage || p.page > s.endPage) return false;
        if (corwell::isBlank(p.text)) return false;
    }
    return true;
}

// What a search compares a sermon's title with: its titles and reference, those present.
QString searchTitle(const CorwellSermon& s) {
    QStringList parts{s.koreanTitle};
    if (s.englishTitle) parts << *s.englishTitle;
    if (s.scripture) parts << *s.scripture;
    return CorwellSermonService::normalized(parts.join(u' '));
}

}  // namespace

CorwellSermonService::CorwellSermonService(CorwellSermonLibrary library, const CancellationToken* cancel)
    : m_library(std::move(library)) {
    // Checks the member, because the parameter has already been moved from. A throw here or in the
    // loops below leaves no service behind, so a half-built index is never seen.
    validate(m_library);
    for (const auto& s : m_library.sermons) m_sermonsByNumber.emplace(s.number, &s);
    for (const auto& s : m_library.sermons) {
        // Looked at once per sermon, so a cancel takes effect after the current sermon's pages are
        // normalised.
        if (cancel && cancel->isCancelled()) throw CorwellCancelled();
        auto& pages = m_pagesBySermon[s.number];
        for (const auto& p : s.pages)
            pages.push_back({&s, &p, normalized(p.text), corwell::foldsAsAsciiOnceCollapsed(p.text)});
        // Pushed in the order of m_library.sermons, so an index into one list fits the other.
        m_searchTitles.push_back(searchTitle(s));
    }
}

CorwellSermonService::~CorwellSermonService() = default;

void CorwellSermonService::validate(const CorwellSermonLibrary& library) {
    if (library.schemaVersion != 1) invalid(QStringLiteral("지원하지 않는 자료 형식입니다."));
    if (!text::canonicallyEqual(library.title, kCollectionTitle) || library.sermonCount != kSermonCount ||
        library.pageCount != kPageCount || library.sourceVolumes.size() != kVolumeCount ||
        library.sermons.size() != size_t(kSermonCount))
        invalid(QStringLiteral("권수·설교 수·쪽수 정보가 원본과 다릅니다."));

    std::set<int64_t> numbers;
    for (const auto& s : library.sermons) numbers.insert(s.number);
    // 150 distinct integers with least 1 and greatest 150 can only be 1 to 150. A repeated 7 would
    // leave 149 in the set. The size test comes first, so begin() is not read from an empty set.
    if (numbers.size() != size_t(kSermonCount) || *numbers.begin() != 1 || *numbers.rbegin() != kSermonCount)
        invalid(QStringLiteral("설교 번호가 빠졌거나 중복되었습니다."));

    std::map<int64_t, int64_t> volumePages;
    // emplace ignores a volume number already present, so a repeat shows up as a map smaller than
    // the list.
    for (const auto& v : library.sourceVolumes) volumePages.emplace(v.volume, v.pageCount);
    if (volumePages.size() != kVolumeCount) invalid(QStringLiteral("원본 권 정보가 중복되었습니다."));

    // The page counts are added with an overflow check: a wrapped sum could pass as 2680.
    int64_t sum = 0;
    bool overflow = false;
    // Once overflow is set, the short circuit stops further adding, and the flag stays set
    // whatever the later counts are.
    for (const auto& v : library.sourceVolumes) overflow = overflow || __builtin_add_overflow(sum, v.pageCount, &sum);
    if (volumePages.begin()->first != 1 || volumePages.rbegin()->first != int64_t(kVolumeCount) || overflow ||
        sum != kPageCount)
        invalid(QStringLiteral("원본 권별 정보가 올바르지 않습니다."));

    // Comes last because each sermon's range is held against the volume table proved above.
    for (const auto& s : library.sermons)
        if (!sermonIsSound(s, volumePages))
            invalid(QString::number(s.number) + QStringLiteral("번 설교의 제목 또는 쪽 정보가 올바르지 않습니다."));
}

CorwellSermonLibrary CorwellSermonService::decodeAndValidate(const QByteArray& utf8) {
    CorwellSermonLibrary library;
    try {
        library = CorwellSermonLibrary::decode(utf8);
    } catch (const json::JsonDecodeError&) {
        throw CorwellSermonError::unreadableResource();
    }
    validate(library);
    return library;
}

// "Grace,  Peace!" becomes "grace peace": the comma and spaces only set pendingSpace, which is
// written out before the "p", and the one set by "!" is never written.
QString CorwellSermonService::normalized(const QString& input) {
    const QString lower = text::toLowerFull(text::nfc(input), "");
    // Runs of characters outside \p{L} and \p{N} become one space; none at either end.
    QString out(lower.size(), Qt::Uninitialized);
    QChar* w = out.data();
    QChar* const begin = w;
    const auto* u = reinterpret_cast<const UChar*>(lower.constData());
    const int32_t n = int32_t(lower.size());
    bool pendingSpace = false;
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c;
        // Moves i past one or two units, so [start, i) is a whole character and a surrogate pair
        // is copied or dropped together. An unpaired surrogate is neither letter nor number and
        // acts as a separator.
        U16_NEXT(u, i, n, c);
        // Hangul syllables and ASCII letters and digits need no property look-up.
        const bool kept = (c >= 0xAC00 && c <= 0xD7A3) || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          (c >= 0x80 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)));
        if (!kept) {
            pendingSpace = true;
            continue;
        }
        // The test against begin keeps separators at the front from leaving a space.
        if (pendingSpace && w != begin) *w++ = u' ';
        pendingSpace = false;
        for (int32_t k = start; k < i; ++k) *w++ = QChar(u[k]);
    }
    out.truncate(w - begin);
    return out;
}

// Returns null for an unknown number; otherwise the pointer is good for as long as the service
// lives.
const CorwellSermon* CorwellSermonService::sermon(int64_t number) const {
    const auto it = m_sermonsByNumber.find(number);
    return it == m_sermonsByNumber.end() ? nullptr : it->second;
}

// Hands out a shared pointer copied under the lock, so the caller's index stays alive after the
// lock is released. It is null until an index has been stored.
std::shared_ptr<const CorwellSermonService::MeaningIndex> CorwellSermonService::cachedMeaningIndex() const {
    std::lock_guard lock(m_meaningIndexLock);
    return m_cachedMeaningIndex;
}

}  // namespace qm
