/*
 * Builds the whole collection as one JSON tree from a single seeded generator. The volume digests
 * are drawn first; then each volume draws its page boundaries and its sermons draw their text,
 * page by page. Since all draws come from one stream, adding, removing or reordering one changes
 * everything generated after it. The special cases do not depend on the stream: they follow from
 * the sermon number by remainders, so they hit the same sermons under any seed.
 */
#include "CorwellSyntheticCollection.h"
#include <QStringList>
#include <array>

namespace qm::synthetic {

namespace {

using json::JsonValue;

// splitmix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next() {
        // The state moves on before it is mixed, and unsigned overflow simply wraps, so the result
        // is defined everywhere.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive: zero would divide by zero.
    int below(int n) { return int(next() % uint64_t(n)); }
private:
    uint64_t m_state;
};

// These add up to 150, the number written as sermonCount; change both together.
constexpr int kSermonsPerVolume[7] = {22, 21, 22, 21, 22, 21, 21};

const std::array<const char16_t*, 10> kTopics = {u"길", u"빛", u"샘", u"씨앗", u"등불", u"다리", u"언덕", u"강물", u"들판", u"새벽"};
const std::array<const char16_t*, 9> kBooks = {u"창세기", u"출애굽기", u"시편", u"잠언", u"이사야",
                                               u"마태복음", u"요한복음", u"로마서", u"야고보서"};
const std::array<const char16_t*, 3> kReferences = {u"(요 3:16)", u"(1 고린도전서 13:4-7)", u"(마 5:3; 6:1)"};

struct Vocabulary {
    const char16_t* word;
    bool (*inSermon)(int);
};
// These words are planted on a sermon's first page only. Using one in any other placeholder text
// would break the known counts.
const std::array<Vocabulary, 4> kVocabulary = {{
    {u"절약", [](int n) { return n == 11 || n == 57 || n == 123; }},
    {u"청지기", [](int n) { return n == 20 || n == 40 || n == 60 || n == 80; }},
    {u"낭비", [](int n) { return n % 15 == 5; }},
    {u"은혜", [](int) { return true; }},
}};

QString num(int64_t n) { return QString::number(n); }

QString sentence(Rng& rng, int n, int64_t page, int k) {
    const QString tag = num(n) + QStringLiteral("편 ") + num(page) + QStringLiteral("쪽 ") + num(k) + QStringLiteral("번째");
    switch (rng.below(6)) {
    case 0: return QStringLiteral("합성 설교 ") + tag + QStringLiteral(" 문장입니다.");
    case 1: return QStringLiteral("이 글은 보기 글로서 ") + tag + QStringLiteral(" 자리에 놓인 문장입니다.");
    case 2: return QStringLiteral("자리 글 ") + tag + QStringLiteral(" 문장은 실제 설교가 아닌 합성 본문입니다.");
    case 3: return QStringLiteral("여기 ") + tag + QStringLiteral(" 문장은 시험용 예시로 쓰였습니다!");
    case 4: return tag + QStringLiteral(" 문장은 물음으로 끝나는 자리 글일까요?");
    default:
        // The reference follows the full stop with no space. This form makes a second draw, the
        // others only one.
        return QStringLiteral("합성 설교 ") + tag + QStringLiteral(" 문장에 성경 구절을 붙입니다.") +
               QString::fromUtf16(kReferences[size_t(rng.below(int(kReferences.size())))]);
    }
}

// section must be 1 to 12, as it indexes the numerals directly; 12 gives 0x216B, the single
// character Ⅻ.
QString sectionLine(int n, int section) {
    if (n == 99 && section == 2) return QStringLiteral("IIII");                                   // not a well-formed numeral
    if (n % 7 == 2) return QStringLiteral("  ") + QChar(char16_t(0x2160 + section - 1)) + u'\t';  // Ⅰ…Ⅻ
    if (n % 7 == 5) return QString(QChar(char16_t(0x2170 + section - 1)));                        // ⅰ…ⅻ
    static const char* const roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return QString::fromLatin1(roman[section - 1]);
}

struct SermonText {
    QStringList pages;
    int crossingAfterPage = -1;  // index of the page whose last sentence runs on
};

SermonText sermonText(Rng& rng, int n, const std::vector<int64_t>& pageNumbers, int pageLength) {
    const QString lineEnd = n % 8 == 3 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const bool crossing = (n % 6 == 1 || n % 12 == 6) && pageNumbers.size() > 1;
    SermonText out;
    for (size_t i = 0; i < pageNumbers.size(); ++i) {
        const int64_t page = pageNumbers[i];
        QStringList lines;
        if (i % 4 == 0 && i / 4 < 12) lines << sectionLine(n, int(i / 4) + 1);
        QStringList paragraph;
        qsizetype length = 0;
        int k = 1;
        // The second page never has a section line, so this ending is the first text on it and
        // meets the fragment that closes the first page.
        if (crossing && i == 1) {
            paragraph << QStringLiteral("이어지는 문장의 끝입니다.");
            length += paragraph.back().size();
        }
        if (i == 0) {
            for (const auto& v : kVocabulary) {
                if (!v.inSermon(n)) continue;
                paragraph << QString::fromUtf16(v.word) + QStringLiteral("에 관한 합성 문장이 ") + num(n) +
                                 QStringLiteral("편 ") + num(page) + QStringLiteral("쪽에 놓였습니다.");
                length += paragraph.back().size();
            }
        }
        do {
            paragraph << sentence(rng, n, page, k++);
            length += paragraph.back().size() + 1;
            // The limit of 3 to 5 is drawn anew after every sentence, so a paragraph closes at
            // five at the latest. The number of draws thus grows with pageLength.
            if (paragraph.size() >= 3 + rng.below(3)) {
                lines << paragraph.join(u' ');
                paragraph.clear();
            }
        } while (length < pageLength);
        if (crossing && i == 0) paragraph << QStringLiteral("이 문장은 쪽을 넘어 다음 쪽으로");
        if (!paragraph.isEmpty()) lines << paragraph.join(u' ');
        out.pages << lines.join(lineEnd);
    }
    if (crossing) out.crossingAfterPage = 0;
    return out;
}

JsonValue sermonObject(Rng& rng, int n, int volume, int64_t start, int64_t end, const CorwellCollectionOptions& o) {
    std::vector<int64_t> pageNumbers;
    for (int64_t p = start; p <= end; ++p) {
        // Drops the third page of a range of at least four, so the gap never touches either end:
        // 40 to 55 loses 42. startPage and endPage still give the full range.
        if (n % 9 == 4 && p == start + 2 && end - start >= 3) continue;  // a gap inside the range
        pageNumbers.push_back(p);
        if (o.maxPagesPerSermon > 0 && int(pageNumbers.size()) >= o.maxPagesPerSermon) break;
    }
    const SermonText text = sermonText(rng, n, pageNumbers, o.pageLength);

    JsonValue s = JsonValue::object();
    s.insert(QStringLiteral("number"), JsonValue::integer(n));
    s.insert(QStringLiteral("volume"), JsonValue::integer(volume));
    s.insert(QStringLiteral("startPage"), JsonValue::integer(start));
    s.insert(QStringLiteral("endPage"), JsonValue::integer(end));
    s.insert(QStringLiteral("koreanTitle"), JsonValue::string(QStringLiteral("합성 설교 제") + num(n) + QStringLiteral("편 ") +
                                                              QString::fromUtf16(kTopics[size_t(n) % kTopics.size()])));
    if (n % 10 == 7) s.insert(QStringLiteral("englishTitle"), JsonValue());
    else if (n % 10 != 3) s.insert(QStringLiteral("englishTitle"), JsonValue::string(QStringLiteral("Synthetic Sermon ") + num(n)));
    // Null and a missing key are separate cases. Otherwise the number picks the passage: sermon 22
    // gives book 22 % 9 = 4, chapter 1 + 2 and verse 1 + 5, "이사야 3장 6절".
    if (n % 15 == 5) s.insert(QStringLiteral("scripture"), JsonValue());
    else if (n % 15 != 0)
        s.insert(QStringLiteral("scripture"), JsonValue::string(QString::fromUtf16(kBooks[size_t(n) % kBooks.size()]) + u' ' +
                                                                num(1 + n % 20) + QStringLiteral("장 ") + num(1 + n % 17) +
                                                                QStringLiteral("절")));
    std::vector<JsonValue> pages;
    for (size_t i = 0; i < pageNumbers.size(); ++i) {
        JsonValue p = JsonValue::object();
        p.insert(QStringLiteral("page"), JsonValue::integer(pageNumbers[i]));
        p.insert(QStringLiteral("text"), JsonValue::string(text.pages[qsizetype(i)]));
        pages.push_back(std::move(p));
    }
    s.insert(QStringLiteral("pages"), JsonValue::array(std::move(pages)));
    if (n % 4 == 1) s.insert(QStringLiteral("scriptureText"), JsonValue::string(QStringLiteral("본문 말씀 자리 ") + num(n)));
    if (n % 5 == 2) s.insert(QStringLiteral("introduction"), JsonValue::string(QStringLiteral("합성 자료 해설 ") + num(n)));
    if (n % 12 == 6) {
        QString reading;
        for (qsizetype i = 0; i < text.pages.size(); ++i) {
            // The join before page i belongs to page i - 1, hence the comparison. These sermons
            // have even numbers and the CR LF ones odd, so a readingText never holds CR LF.
            if (i > 0) reading += i - 1 == text.crossingAfterPage ? QStringLiteral(" ") : QStringLiteral("\n");
            reading += text.pages[i];
        }
        s.insert(QStringLiteral("readingText"), JsonValue::string(reading));
    } else if (n % 12 == 0) {
        s.insert(QStringLiteral("readingText"), JsonValue::string(QStringLiteral("  \n \n")));
    }
    return s;
}

QString hexDigest(Rng& rng) {
    QString out;
    // Four draws of 16 digits give the 64 of a SHA-256. Without the zero padding a small draw
    // would shorten it. It is random text, not the hash of any content.
    for (int i = 0; i < 4; ++i) out += QStringLiteral("%1").arg(rng.next(), 16, 16, QLatin1Char('0'));
    return out;
}

}  // namespace

json::JsonValue corwellCollection(const CorwellCollectionOptions& options) {
    Rng rng(options.seed);
    JsonValue root = JsonValue::object();
    root.insert(QStringLiteral("schemaVersion"), JsonValue::integer(1));
    root.insert(QStringLiteral("title"), JsonValue::string(QStringLiteral("코웰 설교전집")));
    root.insert(QStringLiteral("sermonCount"), JsonValue::integer(150));
    root.insert(QStringLiteral("pageCount"), JsonValue::integer(2680));
    std::vector<JsonValue> volumes;
    for (int v = 0; v < 7; ++v) {
        JsonValue o = JsonValue::object();
        o.insert(QStringLiteral("volume"), JsonValue::integer(v + 1));
        o.insert(QStringLiteral("pageCount"), JsonValue::integer(kCorwellVolumePages[v]));
        o.insert(QStringLiteral("sha256"), JsonValue::string(hexDigest(rng)));
        volumes.push_back(std::move(o));
    }
    root.insert(QStringLiteral("sourceVolumes"), JsonValue::array(std::move(volumes)));

    std::vector<JsonValue> sermons;
    int number = 1;
    for (int v = 0; v < 7; ++v) {
        // The volume's pages split among its sermons: even shares, then each boundary
        // moved by up to four pages, so lengths vary between about 12 and 26 pages.
        const int count = kSermonsPerVolume[v];
        std::vector<int64_t> bounds(size_t(count) + 1);
        // bounds[j] is the first page of sermon j, and the last entry is one past the volume. With
        // 384 pages and 22 sermons, bounds[1] is 1 + 17 = 18 and bounds[22] is 385.
        for (int j = 0; j <= count; ++j) bounds[size_t(j)] = 1 + kCorwellVolumePages[v] * j / count;
        // Shifts inner boundaries by -4 to 4; the outer two stay, so the volume is still covered
        // exactly. Starts are at least 17 apart beforehand, so they cannot cross. Text drawn for
        // earlier volumes moves the stream, so pageLength and maxPagesPerSermon also change the
        // boundaries from volume 2 on.
        for (int j = 1; j < count; ++j) bounds[size_t(j)] += rng.below(9) - 4;
        for (int j = 0; j < count; ++j, ++number)
            sermons.push_back(sermonObject(rng, number, v + 1, bounds[size_t(j)], bounds[size_t(j) + 1] - 1, options));
    }
    root.insert(QStringLiteral("sermons"), JsonValue::array(std::move(sermons)));
    return root;
}

QByteArray corwellCollectionBytes(const CorwellCollectionOptions& options) {
    json::WriteOptions w;
    w.sortKeys = false;
    return json::write(corwellCollection(options), w);
}

}  // namespace qm::synthetic
