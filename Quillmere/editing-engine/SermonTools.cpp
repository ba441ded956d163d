// Sermon manuscripts: the reading-time estimate and Bible references.
#include "editing-engine/LocalEditingEngineSupport.h"

#include "foundation/LocaleFormatting.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qm::local_engine {

namespace {

const char kBookNames[] =
    "창세기 출애굽기 레위기 민수기 신명기 여호수아 사사기 룻기 사무엘상 사무엘하 열왕기상 열왕기하 역대상 역대하 "
    "에스라 느헤미야 에스더 욥기 시편 잠언 전도서 아가 이사야 예레미야 예레미야애가 에스겔 다니엘 호세아 요엘 "
    "아모스 오바댜 요나 미가 나훔 하박국 스바냐 학개 스가랴 말라기 마태복음 마가복음 누가복음 요한복음 사도행전 "
    "로마서 고린도전서 고린도후서 갈라디아서 에베소서 빌립보서 골로새서 데살로니가전서 데살로니가후서 디모데전서 "
    "디모데후서 디도서 빌레몬서 히브리서 야고보서 베드로전서 베드로후서 요한일서 요한이서 요한삼서 유다서 요한계시록 "
    "창 출 레 민 신 수 삿 룻 삼상 삼하 왕상 왕하 대상 대하 스 느 에 욥 시 잠 전 아 사 렘 애 겔 단 호 욜 암 옵 욘 미 "
    "나 합 습 학 슥 말 마 막 눅 요 행 롬 고전 고후 갈 엡 빌 골 살전 살후 딤전 딤후 딛 몬 히 약 벧전 벧후 요일 요이 "
    "요삼 유 계";

// The 132 book names, longest first (equal lengths keep their order), as one alternation.
// Built once per process; a local static is initialised exactly once even under threads.
const QString& bibleBookPattern() {
    static const QString pattern = [] {
        QStringList names = QString::fromUtf8(kBookNames).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return text::graphemeCount(a) > text::graphemeCount(b);
        });
        for (QString& name : names) name = text::Regex::escaped(name);
        return names.join(QLatin1Char('|'));
    }();
    return pattern;
}

QString estimateSermonTime(const QString& text) {
    qsizetype n = 0;
    GraphemeBoundaries boundaries(text);
    for (qsizetype start = 0, end = boundaries.next(); end >= 0; start = end, end = boundaries.next())
        if (!text::isUnicodeWhitespace(firstScalar(QStringView(text).mid(start, end - start)))) ++n;
    const auto minutes = [n](qsizetype rate) { return QString::number(std::max<qsizetype>(1, (n + rate - 1) / rate)); };
    return QStringLiteral("공백 제외 글자 수: ") + text::formatGroupedInteger(n) + QStringLiteral("자\n\n천천히: 약 ") +
           minutes(260) + QStringLiteral("분\n보통 속도: 약 ") + minutes(330) + QStringLiteral("분\n빠르게: 약 ") +
           minutes(400) + QStringLiteral("분");
}

// A verse or a verse range after the chapter: the range may name its end's chapter
// ("1:1-2:3", "1장 1절~2장 3절"), and its start may carry its own 절 ("16절-18절").
QString auditBibleReferences(const QString& text) {
    const QStringList found = matches(
        text, QStringLiteral("(?<![\\p{L}\\p{N}])(?:") + bibleBookPattern() +
                  QStringLiteral(")\\s*[1-9][0-9]*\\s*[:장]\\s*[1-9][0-9]*"
                                 "(?:(?:\\s*절)?\\s*[-~–]\\s*(?:[1-9][0-9]*\\s*[:장]\\s*)?[1-9][0-9]*)?(?:\\s*절)?"));
    if (found.isEmpty()) return QStringLiteral("본문에서 성경 장·절 표기를 찾지 못했습니다.");
    QStringList lines;
    for (qsizetype i = 0; i < found.size(); ++i) lines.append(QStringLiteral("%1. %2").arg(QString::number(i + 1), found[i]));
    return QStringLiteral("찾은 성경구절 %1개\n\n").arg(found.size()) + lines.join(QLatin1Char('\n'));
}

// "책 장:절" for a matched reference, from its digit runs: the chapter, the verse and, for a
// range, the end's chapter when named and its verse. The range keeps its joiner as typed, without
// the 절 of its start ("16절-18절" gives "16-18", "1장 1절~2장 3절" gives "1:1~2:3").
QString colonForm(QStringView book, QStringView rest) {
    std::vector<std::pair<qsizetype, qsizetype>> runs;  // start and length in rest
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] < u'0' || rest[i] > u'9') continue;
        qsizetype end = i;
        while (end < rest.size() && rest[end] >= u'0' && rest[end] <= u'9') ++end;
        runs.emplace_back(i, end - i);
        i = end;
    }
    const auto run = [&](size_t k) { return rest.mid(runs[k].first, runs[k].second); };
    QString out = book.toString();
    out += QLatin1Char(' ');
    out += run(0);
    out += QLatin1Char(':');
    out += run(1);
    if (runs.size() < 3) return out;
    const qsizetype afterVerse = runs[1].first + runs[1].second;
    const QStringView between = rest.mid(afterVerse, runs[2].first - afterVerse);
    out += between.mid(between.indexOf(u'절') + 1);
    if (runs.size() == 4) {
        out += run(2);
        out += QLatin1Char(':');
    }
    out += run(runs.size() - 1);
    return out;
}

}  // namespace

// Only the book is captured: every capture group makes each attempt at each place dearer.
QString applySermonTool(LocalEditingTool tool, const QString& text) {
    if (tool != LocalEditingTool::normalizeBibleReferences) return text;
    const auto reference = compiled(
        QStringLiteral("(?<![\\p{L}\\p{N}])(") + bibleBookPattern() +
        QStringLiteral(")\\s*[1-9][0-9]*\\s*장\\s*[1-9][0-9]*"
                       "(?:(?:\\s*절)?\\s*[-~–]\\s*(?:[1-9][0-9]*\\s*장\\s*)?[1-9][0-9]*)?\\s*절"));
    if (!reference) return text;
    return reference->replaceEach(text, [&](const text::RegexMatch& m) {
        const text::Utf16Range book = *m.groups[1];
        return colonForm(QStringView(text).mid(book.location, book.length),
                         QStringView(text).mid(book.end(), m.range.end() - book.end()));
    });
}

std::optional<QString> sermonReport(LocalEditingTool tool, const QString& text) {
    switch (tool) {
    case LocalEditingTool::estimateSermonTime: return estimateSermonTime(text);
    case LocalEditingTool::auditBibleReferences: return auditBibleReferences(text);
    default: return std::nullopt;
    }
}

}  // namespace qm::local_engine
