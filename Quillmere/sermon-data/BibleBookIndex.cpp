// The alias table of a loaded translation: every name under which a typed reference
// finds a book, longest first so that 요일 wins over 요 and 요한1서 over 요한.
#include "SermonDataService.h"
#include "foundation/Text.h"
#include <algorithm>
#include <set>

namespace qm {

// Extra names keyed by a book's short name, built on first use and shared afterwards. Some books
// have two rows because translations may abbreviate them differently: 라 lists 스 and 스 lists 라, so
// whichever is the short name, the other still finds the book. A new row must use the short name
// exactly as the library spells it, since the lookup compares it unchanged.
const std::map<QString, QStringList>& SermonDataService::extraAliasesByShort() {
    static const std::map<QString, QStringList> table = [] {
        const std::vector<std::pair<const char*, std::vector<const char*>>> rows{
            {"삿", {"사사기", "판관기"}},
            {"대상", {"역대상", "역대기상", "역대기 상권"}},
            {"대하", {"역대하", "역대기하", "역대기 하권"}},
            {"라", {"에스라", "에즈라", "스"}},
            {"스", {"에스라", "에즈라", "라"}},
            {"더", {"에스더", "에스델", "에"}},
            {"에", {"에스더", "에스델", "더"}},
            {"애", {"예레미야애가", "예레미아애가", "애가"}},
            {"겔", {"에스겔", "에제키엘"}},
            {"옵", {"오바댜", "오바디야"}},
            {"합", {"하박국", "하바꾹"}},
            {"습", {"스바냐", "스바니야"}},
            {"학", {"학개", "하깨"}},
            {"슥", {"스가랴", "즈가리야"}},
            {"마", {"마태복음", "마태", "마태오복음", "마태오의 복음서"}},
            {"막", {"마가복음", "마가", "마르코복음", "마르코의 복음서"}},
            {"눅", {"누가복음", "누가", "루가복음", "루가의 복음서"}},
            {"요", {"요한복음", "요한", "요한의 복음서"}},
            {"행", {"사도행전", "사도"}},
            {"롬", {"로마서", "로마인들에게 보낸 편지"}},
            {"고전", {"고린도전서", "고린토인들에게 보낸 첫째 편지"}},
            {"고후", {"고린도후서", "고린토인들에게 보낸 둘째 편지"}},
            {"갈", {"갈라디아서", "갈라디아인들에게 보낸 편지"}},
            {"엡", {"에베소서", "에페소인들에게 보낸 편지"}},
            {"빌", {"빌립보서", "필립비인들에게 보낸 편지"}},
            {"골", {"골로새서", "골로사이인들에게 보낸 편지"}},
            {"살전", {"데살로니가전서", "데살로니카인들에게 보낸 첫째 편지"}},
            {"살후", {"데살로니가후서", "데살로니카인들에게 보낸 둘째 편지"}},
            {"딤전", {"디모데전서", "디모테오에게 보낸 첫째 편지"}},
            {"딤후", {"디모데후서", "디모테오에게 보낸 둘째 편지"}},
            {"딛", {"디도서", "디도에게 보낸 편지"}},
            {"몬", {"빌레몬서", "필레몬에게 보낸 편지"}},
            {"히", {"히브리서", "히브리인들에게 보낸 편지"}},
            {"약", {"야고보서", "야고보의 편지"}},
            {"벧전", {"베드로전서", "베드로의 첫째 편지"}},
            {"벧후", {"베드로후서", "베드로의 둘째 편지"}},
            {"요일", {"요한1서", "요한일서", "요한의 첫째 편지"}},
            {"요이", {"요한2서", "요한이서", "요한의 둘째 편지"}},
            {"요삼", {"요한3서", "요한삼서", "요한의 셋째 편지", "요한의 세째 편지"}},
            {"유", {"유다서", "유다의 편지"}},
            {"계", {"요한계시록", "계시록", "요한의 묵시록"}},
            {"토", {"토비트", "토빗", "토빗기"}},
            {"딧", {"유딧"}},
            {"혜", {"지혜서", "솔로몬의 지혜"}},
            {"집", {"집회서", "시라의 지혜"}},
            {"바", {"바룩"}},
            {"카상", {"마카베오상", "마카베오기상권", "마카베오기 상권", "1마카베오"}},
            {"카하", {"마카베오하", "마카베오기하권", "마카베오기 하권", "2마카베오"}},
        };
        std::map<QString, QStringList> map;
        for (const auto& [shortName, aliases] : rows) {
            QStringList list;
            for (const char* a : aliases) list << QString::fromUtf8(a);
            // emplace keeps the first row for a short name, so a repeated one would be ignored,
            // not merged; add further names to the existing row.
            map.emplace(QString::fromUtf8(shortName), list);
        }
        return map;
    }();
    return table;
}

// Gathers every name of every book, reduces each to its compact key, sorts the keys and stores
// them with the book's position. The library is taken by value and moved into the result only
// after the last read from it.
SermonDataService::BibleIndex SermonDataService::makeBibleIndex(BibleLibrary library,
                                                                std::shared_ptr<const BibleMergedRangeIndex> mergedRanges,
                                                                std::shared_ptr<const BibleContentQualityIndex> contentQuality) {
    // Length and scalars are computed once per key, so the sort does not have to take the strings
    // apart at each comparison.
    struct Entry {
        QString key;
        size_t book;
        qsizetype length;
        std::vector<char32_t> scalars;
    };
    std::vector<Entry> entries;
    const bool lxx = library.translation == rawValue(BibleTranslation::lxx);
    for (size_t i = 0; i < library.books.size(); ++i) {
        const BibleBook& book = library.books[i];
        QStringList candidates{book.name, book.shortName};
        candidates += book.aliases;
        if (auto it = extraAliasesByShort().find(book.shortName); it != extraAliasesByShort().end()) candidates += it->second;
        // This name is added only for the one translation, so in others it does not lead to the
        // book.
        if (lxx && book.name == u"에스드라1서") candidates << QStringLiteral("제3에스드라");
        // Made anew for each book, so it removes repeats within one book only. Two books may share
        // a key, and both entries then remain.
        std::set<QString> taken;
        for (const QString& candidate : candidates) {
            QString key = compact(candidate);
            if (key.isEmpty() || !taken.insert(key).second) continue;
            // Both values are taken before the key is moved into the entry.
            const qsizetype length = text::graphemeCount(key);
            auto scalars = text::codePoints(key);
            entries.push_back({std::move(key), i, length, std::move(scalars)});
        }
    }
    // Longer keys (in user-perceived characters) first; then ascending by scalar value;
    // equal keys keep file order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Counts perceived characters, not UTF-16 units: 요한1서 has 4 and comes before 요한 with 2, so
        // a search from the front meets the more specific name first.
        if (a.length != b.length) return a.length > b.length;
        // Settles ties in length, giving a fixed order: 요일 and 요한 both have 2, and 일 (U+C77C) is
        // below 한 (U+D55C), so 요일 comes first.
        return a.scalars < b.scalars;
    });
    BibleIndex index;
    index.library = std::move(library);
    index.aliases.reserve(entries.size());
    // The second value is a position in library.books, not a pointer, so it stays right after the
    // library has been moved. Reordering the books later would break it.
    for (auto& e : entries) index.aliases.emplace_back(std::move(e.key), e.book);
    index.mergedRanges = std::move(mergedRanges);
    index.contentQuality = std::move(contentQuality);
    return index;
}

}  // namespace qm
