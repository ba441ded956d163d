/*
 * Turns short descriptions of books into library JSON and serves them to a real SermonDataService
 * from a temporary folder. A list of BookShape goes through libraryOf, and
 * RenderWorld::putTranslation writes the result under the file name of the chosen translation. The
 * service is created while the folder is still empty, so a test puts its files first and asks
 * afterwards.
 */
#pragma once
// A small translation built in code for reference and rendering tests, and the generated
// 개역개정 with its two check files.
#include "SermonTestData.h"
#include "sermon-data/SermonDataService.h"
#include <QCryptographicHash>
#include <functional>

namespace qm::test {

struct BookShape {
    QString name, shortName;
    // One entry per chapter, holding its number of verses: {3, 8} means 3 verses in chapter 1 and
    // 8 in chapter 2.
    std::vector<int> verseCounts;
    // Runs on the finished book just before it is added to the library; an empty function leaves
    // the book unchanged.
    std::function<void(QJsonObject& book)> change = {};
};

// Sets one verse's text (or removes it with a null text) and keeps the count right.
inline void setVerse(QJsonObject& book, int chapter, int verse, const std::optional<QString>& text) {
    // toObject returns copies, so the changed verses must be stored back into chapters, and
    // chapters into book, or the edit is lost.
    QJsonObject chapters = book["chapters"].toObject();
    QJsonObject verses = chapters[QString::number(chapter)].toObject();
    const bool had = verses.contains(QString::number(verse));
    if (text) verses[QString::number(verse)] = *text;
    else verses.remove(QString::number(verse));
    // Uses whether the verse existed before the edit: a new verse adds 1, a replaced one 0, a
    // removed one -1, and removing an absent verse 0.
    book["verseCount"] = book["verseCount"].toInt() + (text ? !had : -int(had));
    chapters[QString::number(chapter)] = verses;
    book["chapters"] = chapters;
}

inline QJsonObject libraryOf(const QString& translation, const std::vector<BookShape>& shapes) {
    QJsonArray books;
    for (const auto& s : shapes) {
        QJsonObject b = bookJson(s.name, s.shortName, s.verseCounts);
        if (s.change) s.change(b);
        books.append(b);
    }
    return libraryJson(translation, books);
}

// Verse texts are "<name> c:v" unless changed.
inline std::vector<BookShape> koreanBooks() {
    return {
        {"창세기", "창", {31, 3, 3, 3, 3, 3, 3, 3, 3, 3, 9}},
        {"출애굽기", "출", {3, 8}, [](QJsonObject& b) {
             // Verses 5 to 7 already exist among the 8, so they are replaced and verseCount stays
             // the same.
             for (int v = 5; v <= 7; ++v) setVerse(b, 2, v, QStringLiteral("합친 본문"));
             b["verseSpans"] = QJsonArray{QJsonObject{{"chapter", 2}, {"startVerse", 5}, {"endVerse", 7}}};
         }},
        {"레위기", "레", {4}, [](QJsonObject& b) {  // a merged span without text
             for (int v = 2; v <= 3; ++v) setVerse(b, 1, v, QStringLiteral(" \n"));
             b["verseSpans"] = QJsonArray{QJsonObject{{"chapter", 1}, {"startVerse", 2}, {"endVerse", 3}}};
         }},
        {"민수기", "민", {3}, [](QJsonObject& b) {
             // Verse 2 is missing altogether, which lowers the count from 3 to 2, while verse 3
             // exists but holds only white space.
             setVerse(b, 1, 2, std::nullopt);
             setVerse(b, 1, 3, QStringLiteral("\u3000 "));
         }},
        {"룻기", "룻", {2}, [](QJsonObject& b) { setVerse(b, 1, 1, QStringLiteral("𠮷𠮷 넓은 글자")); }},
        {"시편", "시", std::vector<int>(23, 2)},
        {"마태복음", "마", {3, 3, 3, 3, 12}},
        {"요한복음", "요", {3, 3, 18}},
        {"요한일서", "요일", {3}},
    };
}

inline QString sha256Hex(const QByteArray& b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

// A resource folder of its own (never the application's, so no data pack is consulted).
struct RenderWorld {
    // Declared before service, so the folder exists when the constructor passes its path on and is
    // removed only after this object's hold on the service is released.
    QTemporaryDir dir;
    std::shared_ptr<SermonDataService> service;

    RenderWorld() {
        service = std::make_shared<SermonDataService>(ResourceBundle(QStringLiteral("test"), {dir.path()}),
                                                      std::make_shared<NoPackResources>());
    }
    void put(const QString& relative, const QByteArray& data) { writeFile(dir.path() + "/" + relative, data); }
    void putTranslation(BibleTranslation t, const QJsonObject& library) {
        put("SermonData/" + resourceName(t) + ".json", bytes(library));
    }

    // The generated 개역개정 with its evidence and catalogue; digests taken from the files.
    void putGeneratedChecks() {
        for (const char* name : {"Bible", "BIBLE_MERGED_RANGE_EVIDENCE", "BibleContentQuality"})
            put(QStringLiteral("SermonData/%1.json").arg(name), readAll(generatedCheckFile(name)));
        // Must follow the writes, because the digests are computed from the copies in this folder.
        useDigestsOfFiles();
    }
    // Call it again after changing either file if the digests should still match. Both files must
    // exist, or readAll throws.
    void useDigestsOfFiles() {
        service->setMergedRangeDigests({sha256Hex(readAll(dir.path() + "/SermonData/BIBLE_MERGED_RANGE_EVIDENCE.json")),
                                        sha256Hex(readAll(dir.path() + "/SermonData/Bible.json"))});
    }
    static QString generatedCheckFile(const char* name) {
        return QStringLiteral(QM_SERMON_CHECK_FIXTURES "/SermonData/%1.json").arg(name);
    }
};

// Catches only SermonLookupError; other exceptions, such as the one from readAll, pass through and
// fail the test.
inline QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SermonLookupError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace qm::test
