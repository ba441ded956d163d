/*
 * Holds the built-in table of observances and an id set derived from it. Both are function-local
 * statics: the first call builds them, later calls return the same object, and C++ runs that build
 * once even when threads race to it. Because defaultIDs walks defaults(), a row added to the table
 * reaches the set without a second edit.
 */
#include "CCImportantObservance.h"

namespace CCImportantObservance {

const QList<CCObservance>& defaults() {
    // Rows give only an id and a name, so the constructor copies the name into originalName. The
    // list keeps this order; the set does not.
    static const QList<CCObservance> list = {
        {"new-year-sunday", QStringLiteral(u"신년주일")},
        {"transfiguration", QStringLiteral(u"변화주일")},
        {"ash-wednesday", QStringLiteral(u"성회수요일(사순절 시작)")},
        {"palm-sunday", QStringLiteral(u"종려주일")},
        {"passion-sunday", QStringLiteral(u"고난주일")},
        {"holy-week", QStringLiteral(u"고난주간")},
        {"easter", QStringLiteral(u"부활주일")},
        {"children", QStringLiteral(u"어린이주일")},
        {"parents", QStringLiteral(u"어버이주일")},
        {"ascension-sunday", QStringLiteral(u"승천주일")},
        {"corwell-conversion", QStringLiteral(u"코웰회심기념주일")},
        {"trinity", QStringLiteral(u"삼위일체주일")},
        {"laity", QStringLiteral(u"평신도주일")},
        {"harvest-firstfruits", QStringLiteral(u"맥추감사주일")},
        {"reformation-sunday", QStringLiteral(u"종교개혁주일")},
        {"thanksgiving", QStringLiteral(u"추수감사주일")},
        {"christ-king", QStringLiteral(u"왕국주일")},
        {"year-end-sunday", QStringLiteral(u"송년주일")},
        {"watchnight", QStringLiteral(u"송구영신")},
        {"new-year", QStringLiteral(u"새해")},
        {"christmas", QStringLiteral(u"성탄절")},
        {"pentecost", QStringLiteral(u"성령강림절")},
        {"advent-start", QStringLiteral(u"대림절 시작")},
        {"epiphany", QStringLiteral(u"주현절")},
        {"baptism", QStringLiteral(u"세례주일")},
    };
    return list;
}

const QSet<QString>& defaultIDs() {
    static const QSet<QString> ids = [] {
        QSet<QString> s;
        // A repeated id would collapse here and leave the set smaller than the list.
        for (const auto& o : defaults()) s.insert(o.id);
        return s;
    }();
    return ids;
}

}  // namespace CCImportantObservance
