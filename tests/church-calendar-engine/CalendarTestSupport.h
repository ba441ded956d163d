#pragma once
// Readable gtest output and small builders shared by the calendar tests.
#include "church-calendar-engine/CCLocalDate.h"
#include "church-calendar-engine/CCReadingAlternative.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

#include "TestSupport.h"  // PrintTo for QString
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
inline void PrintTo(const CCLocalDate& d, std::ostream* os) { *os << d.description().toStdString(); }

namespace cc_test {


// One range as "Gen 창세기 1:1-1:5" (verses), "Ps 시편 23-23" (whole chapters); a trailing
// "+" marks a partial verse.
inline QString describe(const CCReadingRange& r) {
    QString s = r.bookID + u' ' + r.bookName + u' ';
    if (r.startVerse || r.endVerse)
        s += QStringLiteral("%1:%2-%3:%4")
                 .arg(r.startChapter)
                 .arg(r.startVerse ? QString::number(*r.startVerse) : QStringLiteral("?"))
                 .arg(r.endChapter)
                 .arg(r.endVerse ? QString::number(*r.endVerse) : QStringLiteral("?"));
    else
        s += QStringLiteral("%1-%2").arg(r.startChapter).arg(r.endChapter);
    if (r.includesPartialVerse) s += u'+';
    return s;
}

inline QStringList describe(const QList<CCReadingRange>& ranges) {
    QStringList out;
    for (const auto& r : ranges) out << describe(r);
    return out;
}

}  // namespace cc_test
