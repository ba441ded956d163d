// Responsive readings and hymns: loading and checking the two files, turning typed
// input into a number, rendering the inserted text and finding hymn score images.
#include "SermonDataService.h"
#include <unicode/uchar.h>

namespace qm {

namespace {
const QString kReadingInputError = QStringLiteral("교독문 번호를 확인해 주세요. 예: 교독문 1번");
const QString kHymnInputError = QStringLiteral("찬송가 번호를 확인해 주세요. 예: 찬송가 1장");

// An empty string counts as blank, because the loop then finds nothing to refuse. Testing UCS-4
// values keeps a character outside the BMP whole instead of looking at its two surrogates.
bool isBlankTitle(const QString& s) {
    for (char32_t c : s.toUcs4())
        if (!u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE)) return false;
    return true;
}

// One bad item refuses the entire file. With a maximum of 137, the numbers 0 and 138 and a second
// 5 each throw, and the sentence names the number at fault. Gaps are accepted, so a number within
// the range can still be absent and lookups have to test for that.
template <class T>
std::map<int64_t, T> numberedIndex(const std::vector<T>& items, const QString& name, int64_t maximum) {
    std::map<int64_t, T> index;
    for (const T& item : items) {
        if (item.number < 1 || item.number > maximum || index.count(item.number))
            throw SermonLookupError(name + QStringLiteral(" 자료에 중복되거나 잘못된 번호(") + QString::number(item.number) +
                                    QStringLiteral(")가 있습니다."));
        index.emplace(item.number, item);
    }
    return index;
}

// Whatever the decoder throws becomes one sentence for the user. Callers pass readResource(name)
// as an argument, so it runs before the try is entered and its own errors go through unchanged.
template <class Library, class Decode> Library decodeOrFail(const QByteArray& bytes, const QString& name, Decode decode) {
    try {
        return decode(bytes);
    } catch (...) {
        throw SermonLookupError(name + QStringLiteral(".json 자료 파일을 읽지 못했습니다. 파일 형식을 확인해 주세요."));
    }
}
}  // namespace

std::shared_ptr<const SermonDataService::ReadingMap> SermonDataService::loadResponsiveReadings() const {
    const QString name = QStringLiteral("ResponsiveReadings");
    const auto library = decodeOrFail<ResponsiveReadingLibrary>(readResource(name), name, decodeResponsiveReadingLibrary);
    bool valid = library.version > 0 && !library.readings.empty();
    // A single blank title or a reading without lines turns valid false for good, so no partly
    // usable library gets indexed.
    for (const auto& r : library.readings) valid = valid && !isBlankTitle(r.title) && !r.lines.empty();
    if (!valid) throw SermonLookupError(QStringLiteral("교독문 자료의 버전이나 본문 정보가 올바르지 않습니다."));
    return std::make_shared<const ReadingMap>(numberedIndex(library.readings, QStringLiteral("교독문"), 137));
}

std::shared_ptr<const SermonDataService::HymnMap> SermonDataService::loadHymns() const {
    const QString name = QStringLiteral("Hymns");
    const auto library = decodeOrFail<HymnLibrary>(readResource(name), name, decodeHymnLibrary);
    bool valid = library.version > 0 && !library.hymns.empty();
    for (const auto& h : library.hymns) valid = valid && !isBlankTitle(h.title);
    if (!valid) throw SermonLookupError(QStringLiteral("찬송가 자료의 버전이나 제목 정보가 올바르지 않습니다."));
    return std::make_shared<const HymnMap>(numberedIndex(library.hymns, QStringLiteral("찬송가"), 645));
}

ResponsiveReading SermonDataService::responsiveReading(const QString& input) {
    const auto readings = responsiveReadingsResult();
    // "교독문 1번" is compacted to "교독문1번" and yields 1, as do "1" and "1번". The anchors refuse other
    // text around the number. A typed 0 or 138 does parse but is missing from the index, so it
    // ends in the same error as unreadable input.
    const auto n = singleNumber(compact(input), QStringLiteral("^(?:교독문)?([0-9]+)(?:번)?$"));
    auto it = n ? readings->find(*n) : readings->end();
    if (it == readings->end()) throw SermonLookupError(kReadingInputError);
    return it->second;
}

QString SermonDataService::responsiveReadingText(const QString& input) {
    const ResponsiveReading reading = responsiveReading(input);
    QStringList lines{QStringLiteral("[교독문 ") + QString::number(reading.number) + QStringLiteral("번] ") + reading.title};
    for (const auto& line : reading.lines) {
        // A kind other than the two named ones is not refused; it gets the third marker.
        const QString marker = line.kind == u"leader"         ? QStringLiteral("●")
                               : line.kind == u"congregation" ? QStringLiteral("○")
                                                              : QStringLiteral("◑");
        lines << marker + u' ' + line.text;
    }
    return lines.join(u'\n');
}

// The index is keyed by number in a map, so the options come out in ascending order. A failed load
// gives an empty list instead of an exception.
std::vector<ResponsiveReadingOption> SermonDataService::responsiveReadingOptions() {
    std::vector<ResponsiveReadingOption> options;
    try {
        for (const auto& [number, reading] : *responsiveReadingsResult()) options.push_back({number, reading.title});
    } catch (...) {
        // A failed load is reported by the lookups, not by the picker list.
    }
    return options;
}

Hymn SermonDataService::hymn(const QString& input) {
    const auto hymns = hymnsResult();
    // Works as for readings, with 새 allowed only in front of 찬송가: "새찬송가 1장" is compacted to
    // "새찬송가1장" and yields 1.
    const auto n = singleNumber(compact(input), QStringLiteral("^(?:새?찬송가)?([0-9]+)(?:장)?$"));
    auto it = n ? hymns->find(*n) : hymns->end();
    if (it == hymns->end()) throw SermonLookupError(kHymnInputError);
    return it->second;
}

QString SermonDataService::hymnText(const QString& input) {
    const Hymn h = hymn(input);
    QString text = QStringLiteral("[찬송가 ") + QString::number(h.number) + QStringLiteral("장] <") + h.title + u'>';
    // Without lyrics the result is the heading alone, with no line break at its end.
    if (!h.lyrics.isEmpty()) text += u'\n' + h.lyrics;
    return text;
}

std::vector<HymnOption> SermonDataService::hymnOptions() {
    std::vector<HymnOption> options;
    try {
        for (const auto& [number, h] : *hymnsResult()) options.push_back({number, h.title});
    } catch (...) {
    }
    return options;
}

HymnImageResource SermonDataService::hymnImageResource(const QString& input) {
    const Hymn h = hymn(input);
    // Only the indexed number (1 to 645) ever becomes part of a file name.
    const QString base = QStringLiteral("%1").arg(h.number, 3, 10, QLatin1Char('0'));
    // The extension is the outer loop, so for hymn 7 the name 007.jpg is tried in all three
    // folders before 007.JPG is tried in the first.
    for (const QString& ext : {QStringLiteral("jpg"), QStringLiteral("JPG"), QStringLiteral("jpeg"), QStringLiteral("JPEG")})
        for (const QString& folder : {QStringLiteral("HymnImages"), QStringLiteral("Resources/HymnImages"), QString()})
            if (auto p = m_bundle.path(base + u'.' + ext, folder)) return {h.number, h.title, *p};
    // The pack is asked only after the bundle has nothing, and for one spelling only, the one its
    // own path list admits: HymnImages/007.jpg for hymn 7.
    if (m_pack)
        if (auto p = m_pack->resourcePath(QStringLiteral("HymnImages/") + base + QStringLiteral(".jpg")))
            return {h.number, h.title, *p};
    throw SermonLookupError(QStringLiteral("찬송가 ") + QString::number(h.number) +
                            QStringLiteral("장 사진 파일을 앱에서 찾지 못했습니다."));
}

}  // namespace qm
