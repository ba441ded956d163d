/*
 * Turns a full Korean book name into its OSIS identifier through a fixed table. The rows are
 * loaded once into a hash keyed by ccTextKey, and each lookup puts its name through the same
 * function. Both sides must keep using that key, or equivalent spellings would stop matching.
 */
#include "CCBibleBooks.h"
#include "CCText.h"

namespace CCBibleBooks {

namespace {
struct Entry {
    const char16_t* korean;
    const char* osis;
};
// Row order does not affect lookups, but each Korean name must be unique: QHash::insert replaces
// an existing key, so a repeated name would keep only its last identifier.
constexpr Entry kBooks[] = {
    {u"창세기", "Gen"},
    {u"출애굽기", "Exod"},
    {u"레위기", "Lev"},
    {u"민수기", "Num"},
    {u"신명기", "Deut"},
    {u"여호수아", "Josh"},
    {u"사사기", "Judg"},
    {u"룻기", "Ruth"},
    {u"사무엘상", "1Sam"},
    {u"사무엘하", "2Sam"},
    {u"열왕기상", "1Kgs"},
    {u"열왕기하", "2Kgs"},
    {u"역대상", "1Chr"},
    {u"역대하", "2Chr"},
    {u"에스라", "Ezra"},
    {u"느헤미야", "Neh"},
    {u"에스더", "Esth"},
    {u"욥기", "Job"},
    {u"시편", "Ps"},
    {u"잠언", "Prov"},
    {u"전도서", "Eccl"},
    {u"아가", "Song"},
    {u"이사야", "Isa"},
    {u"예레미야", "Jer"},
    {u"예레미야애가", "Lam"},
    {u"에스겔", "Ezek"},
    {u"다니엘", "Dan"},
    {u"호세아", "Hos"},
    {u"요엘", "Joel"},
    {u"아모스", "Amos"},
    {u"오바댜", "Obad"},
    {u"요나", "Jonah"},
    {u"미가", "Mic"},
    {u"나훔", "Nah"},
    {u"하박국", "Hab"},
    {u"스바냐", "Zeph"},
    {u"학개", "Hag"},
    {u"스가랴", "Zech"},
    {u"말라기", "Mal"},
    {u"마태복음", "Matt"},
    {u"마가복음", "Mark"},
    {u"누가복음", "Luke"},
    {u"요한복음", "John"},
    {u"사도행전", "Acts"},
    {u"로마서", "Rom"},
    {u"고린도전서", "1Cor"},
    {u"고린도후서", "2Cor"},
    {u"갈라디아서", "Gal"},
    {u"에베소서", "Eph"},
    {u"빌립보서", "Phil"},
    {u"골로새서", "Col"},
    {u"데살로니가전서", "1Thess"},
    {u"데살로니가후서", "2Thess"},
    {u"디모데전서", "1Tim"},
    {u"디모데후서", "2Tim"},
    {u"디도서", "Titus"},
    {u"빌레몬서", "Phlm"},
    {u"히브리서", "Heb"},
    {u"야고보서", "Jas"},
    {u"베드로전서", "1Pet"},
    {u"베드로후서", "2Pet"},
    {u"요한일서", "1John"},
    {u"요한이서", "2John"},
    {u"요한삼서", "3John"},
    {u"유다서", "Jude"},
    {u"요한계시록", "Rev"},
};
}  // namespace

const QHash<QString, QString>& koreanToOSIS() {
    // C++ runs this initialiser once even when several threads arrive together, and the table is
    // const afterwards.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const auto& b : kBooks) t.insert(ccTextKey(QString::fromUtf16(b.korean)), QString::fromLatin1(b.osis));
        return t;
    }();
    return table;
}

// The whole name has to match: "창세기" gives "Gen", while the shortened "창" gives nullopt.
std::optional<QString> osisID(const QString& koreanName) {
    const auto& table = koreanToOSIS();
    auto it = table.constFind(ccTextKey(koreanName));
    if (it == table.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace CCBibleBooks
