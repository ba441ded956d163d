/*
 * Builds a complete pack in memory and turns it into a property list only when a test asks for
 * bytes or a file, so changes made before that point all take effect. The constructor lays the
 * files down in a fixed order, which tests rely on by index, and fills in the manifest last
 * because it describes the images. Digests of entries are computed on writing unless a test has
 * set its own, whereas the manifest is a snapshot and must be rebuilt after an image changes.
 * Overrides are applied at the end, so a test can replace or remove even the regular keys.
 */
#pragma once
// A small valid data pack built in code: the 659 files with one-verse books, a minimal
// sermon collection, 645 header-only JPEGs and their manifest. A test changes what it
// needs and writes the pack as a binary or XML property list. Digests are computed with
// Qt's own hash, not with the code under test.
#include "app/CorwellPackCollectionCheck.h"
#include "foundation/Plist.h"
#include "sermon-data/VantorPackStore.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qm::test {

// The store as the application makes it: with the Corwell corpus's collection checks.
class TestPackStore : public VantorPackStore {
public:
    explicit TestPackStore(const QString& root, WriteObserver beforeWrite = {})
        : VantorPackStore(root, checkPackSermonCollection, std::move(beforeWrite)) {}
};

// Gives 64 lower-case hex digits. Validation refuses the same digest in upper case, so the case
// matters.
inline QString sha256Text(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// SOI, a frame header of the given size, EOI: enough for a header check.
inline QByteArray jpegHeader(int width, int height, char salt = 0) {
    // The length is passed because the bytes contain a zero, at which a plain string would end.
    // The segment length 00 0B is 11: two length bytes, one for precision, four for the sides, one
    // for the component count and three for the single component.
    QByteArray b("\xFF\xD8\xFF\xC0\x00\x0B\x08", 7);
    // Height comes before width, each as two bytes with the high one first: 800 becomes 03 20.
    // Sides above 65535 do not fit.
    b += char(height >> 8);
    b += char(height & 0xFF);
    b += char(width >> 8);
    b += char(width & 0xFF);
    b += QByteArray("\x01\x01\x11\x00", 4);
    b += QByteArray("\xFF\xFE\x00\x03", 4);  // a comment segment holding one byte, so images can differ
    b += salt;
    b += QByteArray("\xFF\xD9", 2);
    return b;
}

// With one verse per book, the file's verse count equals the number of books. Names run from 1 and
// are unique within the file, as validation demands.
inline QJsonObject onePerBookBible(const QString& display, int books) {
    QJsonArray list;
    for (int i = 1; i <= books; ++i)
        list.append(QJsonObject{{"name", QStringLiteral("책%1").arg(i)},
                                {"short", QStringLiteral("책%1").arg(i)},
                                {"chapters", QJsonObject{{"1", QJsonObject{{"1", QStringLiteral("본문 %1").arg(i)}}}}},
                                {"verseCount", 1}});
    return {{"version", 1}, {"translation", display}, {"verseCount", books}, {"books", list}};
}

inline QJsonObject minimalSermonCollection() {
    // Six volumes of 383 pages and one of 382 make 2680, the page count given at the end.
    const int volumePages[7] = {383, 383, 383, 383, 383, 383, 382};
    QJsonArray volumes;
    for (int v = 1; v <= 7; ++v)
        volumes.append(QJsonObject{{"volume", v}, {"pageCount", volumePages[v - 1]}, {"sha256", "00"}});
    QJsonArray sermons;
    for (int n = 1; n <= 150; ++n) {
        // Deals the sermons out over the seven volumes in turn, one page each: sermon 17 lands in
        // volume 3 on page 3, and sermon 150 in volume 3 on page 22. Pages stay far below the
        // volumes' page counts.
        const int volume = (n - 1) % 7 + 1, page = (n - 1) / 7 + 1;
        sermons.append(QJsonObject{
            {"number", n}, {"volume", volume}, {"startPage", page}, {"endPage", page}, {"koreanTitle", QStringLiteral("설교 %1").arg(n)}, {"pages", QJsonArray{QJsonObject{{"page", page}, {"text", QStringLiteral("%1쪽").arg(page)}}}}, {"readingText", QStringLiteral("설교 %1 본문").arg(n)}});
    }
    return {{"schemaVersion", 1}, {"title", "코웰 설교전집"}, {"sermonCount", 150}, {"pageCount", 2680}, {"sourceVolumes", volumes}, {"sermons", sermons}};
}

inline QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

struct TestPackFile {
    QString path;
    QByteArray data;
    std::optional<QString> sha256;  // the digest written into the pack; the real one when absent
};

class TestPack {
public:
    TestPack() {
        // File name, the translation name expected inside it, and its number of books. Reordering
        // the list changes which bad entry is first in file order.
        const std::vector<std::pair<QString, std::pair<QString, int>>> bibles{
            {"Bible", {"개역개정", 66}}, {"BibleNew", {"새번역", 66}}, {"BibleCatholic", {"가톨릭 성경", 73}}, {"BibleCommon", {"공동번역", 73}}, {"BibleEasy", {"쉬운성경", 66}}, {"BibleNIV", {"NIV", 66}}, {"BibleKJV", {"KJV", 66}}, {"BibleNLT", {"NLT", 66}}, {"BibleHebrew", {"BHS 히브리어 성경", 39}}, {"BibleGreek", {"GNT 헬라어 성경", 27}}, {"BibleLXX", {"LXX(칠십인역) 헬라어 성경", 61}}, {"BibleVUL", {"VUL 불가타 라틴어 성경", 78}}};
        for (const auto& [key, shape] : bibles)
            files.push_back({QStringLiteral("SermonData/") + key + ".json", json(onePerBookBible(shape.first, shape.second)), {}});
        files.push_back({"SermonData/CorwellSermons.json", json(minimalSermonCollection()), {}});
        // Holds the manifest's place at index 13. Its content can be made only once the images
        // exist, so rebuildManifest fills it in below.
        files.push_back({"HymnImagesManifest.json", {}, {}});
        for (int n = 1; n <= 645; ++n)
            files.push_back({QStringLiteral("HymnImages/%1.jpg").arg(n, 3, 10, QLatin1Char('0')), jpegHeader(800, 1100), {}});
        rebuildManifest();
    }

    // Answers a reference into the vector, which adding files may invalidate. After a test has
    // changed a path, the file is found under the new path only, and the old one throws.
    TestPackFile& file(const QString& path) {
        for (auto& f : files)
            if (f.path == path) return f;
        throw std::out_of_range(path.toStdString());
    }
    // Leaves a digest set by the test as it is, and does not touch the manifest.
    void setData(const QString& path, const QByteArray& data) { file(path).data = data; }
    // The manifest listing every image as it is now.
    void rebuildManifest() {
        // The number is read from the path: the folder prefix is 11 characters long, so the three
        // after it, such as 017, give 17.
        QJsonArray entries;
        for (const auto& f : files)
            if (f.path.startsWith("HymnImages/"))
                entries.append(QJsonObject{{"number", f.path.mid(11, 3).toInt()}, {"target", f.path}, {"sha256", sha256Text(f.data)}, {"byteCount", int(f.data.size())}});
        setData("HymnImagesManifest.json", json(QJsonObject{{"version", 1}, {"entries", entries}}));
    }

    plist::PlistValue value() const {
        std::vector<plist::PlistValue> list;
        for (const auto& f : files)
            list.push_back(plist::PlistValue::dictionary({{"path", f.path},
                                                          {"sha256", f.sha256.value_or(sha256Text(f.data))},
                                                          {"data", plist::PlistValue::data(f.data)}}));
        // Later steps win: the regular keys come first, then the base resources, then extra keys
        // that may replace either, and removals last.
        std::map<QString, plist::PlistValue> top{{"format", format}, {"version", version}, {"name", name}, {"files", plist::PlistValue::array(std::move(list))}};
        if (baseResources) top.emplace("baseResources", *baseResources);
        for (const auto& [k, v] : extraKeys) top.insert_or_assign(k, v);
        for (const auto& k : removedKeys) top.erase(k);
        return plist::PlistValue::dictionary(std::move(top));
    }
    QByteArray bytes(plist::Format form = plist::Format::Binary) const { return plist::serialize(value(), form); }
    // Writes the pack into the folder; answers its path.
    QString writeTo(const QString& folder, const QString& fileName = "pack.quillmerepack",
                    plist::Format form = plist::Format::Binary) const {
        QDir().mkpath(folder);
        const QString path = folder + '/' + fileName;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes(form));
        return path;
    }

    QString format = "kr.quillmere.vantorpack";
    int64_t version = 1;
    QString name = "테스트 팩";
    // The order here is the order in the written pack.
    std::vector<TestPackFile> files;
    std::optional<plist::PlistValue> baseResources;
    std::map<QString, plist::PlistValue> extraKeys;
    std::vector<QString> removedKeys;
};

}  // namespace qm::test
