/*
 * Builds the fixture that the sermon tests drive: it writes small JSON resources and two image
 * files into a temporary folder, then wires a model, a host and an actions object around them.
 * Calls go in through `actions`, which reaches the outside by the host pointer and the callbacks
 * set in the constructor. Those record into plain vectors, so a test acts first and then reads the
 * vectors or the model's fields. A test shapes the host's answers by filling `script` and `hold`
 * before it acts.
 */
#pragma once
// A whole sermon-assistant world: the real sermon-data service over generated resources
// in a folder of its own, a data-pack double for score images, the plain-field model and
// a scripted host that records what it was asked to paste.
#include "TestSermonModel.h"
#include "sermon-assistant/SermonMaterialActions.h"
#include "sermon-data/SermonDataService.h"
#include "platform/testing/MemoryUserDefaults.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <stdexcept>
#include "TestSupport.h"

namespace qm::test {

// Scripted host: each call takes the next scripted outcome (or the usual one) and can
// hold for a while, so a second press arrives while the first paste runs.
class ScriptedHost : public SermonHostWriter {
public:
    struct StyledCall {
        AttributedText text;
        std::optional<QString> scwFontName;
        bool followsDocumentLineSpacing = false;
    };
    // With `throwText` set, `result` is ignored. A default Outcome reports `sentUnconfirmed`,
    // which is also what a call gets once the script has run out.
    struct Outcome {
        ScrivelWriteResult result{ScrivelWriteState::sentUnconfirmed, QStringLiteral("문서에서 삽입 결과를 확인해 주세요."), std::nullopt};
        std::optional<QString> throwText;  // thrown as an error with this text instead
    };
    std::vector<StyledCall> styledCalls;
    std::vector<QString> imageCalls;
    std::deque<Outcome> script;
    std::chrono::milliseconds hold{0};

    Task<ScrivelWriteResult> applyStyledText(AttributedText text, std::optional<QString> font, bool follows) override {
        // Recorded before the wait, so a call that is still held, or that ends in an error, is
        // already in the list.
        styledCalls.push_back({std::move(text), std::move(font), follows});
        co_return co_await next();
    }
    Task<ScrivelWriteResult> applyImage(QString path) override {
        imageCalls.push_back(path);
        co_return co_await next();
    }

private:
    Task<ScrivelWriteResult> next() {
        // The outcome is taken before the hold. If a second call arrives while the first waits, it
        // gets the next entry and not the same one.
        Outcome o;
        if (!script.empty()) {
            o = script.front();
            script.pop_front();
        }
        // Zero skips the timer, so the call finishes without suspending. Otherwise the timer lives
        // in the coroutine's frame and needs a running event loop to fire.
        if (hold.count() > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(hold);
            co_await timer;
        }
        // Thrown after the hold, so a scripted failure can also arrive late. It passes through the
        // `co_await` in the apply methods to whoever awaits them.
        if (o.throwText) throw std::runtime_error(o.throwText->toStdString());
        co_return o.result;
    }
};

class ImagePack : public PackResourceLookup {
public:
    // Maps a pack-relative path to a path on disk. A lookup answers from this map alone and
    // doesn't check that the file exists.
    std::map<QString, QString> files;
    std::optional<QString> resourcePath(const QString& relativePath) const override {
        auto it = files.find(relativePath);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<QString> baseResourcePath(const QString&) const override { return std::nullopt; }
};

// Chapters and verses are numbered from 1, with `verseCounts` giving the last verse of each
// chapter. `missing` holds (chapter, verse) pairs: counts {3} with {1, 2} missing give verses "1"
// and "3" and a `verseCount` of 2.
inline QJsonObject testBook(const QString& name, const QString& shortName, std::vector<int> verseCounts,
                            std::vector<std::pair<int, int>> missing = {}) {
    QJsonObject chapters;
    int total = 0;
    for (size_t c = 0; c < verseCounts.size(); ++c) {
        QJsonObject verses;
        for (int v = 1; v <= verseCounts[c]; ++v) {
            // A missing verse leaves out its key and isn't counted, but the verses after it keep
            // their numbers.
            if (std::find(missing.begin(), missing.end(), std::pair<int, int>(int(c + 1), v)) != missing.end()) continue;
            verses[QString::number(v)] = QStringLiteral("%1 %2장 %3절 말씀").arg(name).arg(c + 1).arg(v);
            ++total;
        }
        chapters[QString::number(c + 1)] = verses;
    }
    return {{"name", name}, {"short", shortName}, {"chapters", chapters}, {"verseCount", total}};
}

// Member order matters: `model` is built from `defaults`, and `actions` comes last so that it is
// destroyed before the host and the model it points to. The callbacks capture `this`, so a world
// has to stay where it was constructed.
struct SermonAssistantWorld {
    QTemporaryDir dir;
    std::shared_ptr<ImagePack> pack = std::make_shared<ImagePack>();
    std::shared_ptr<SermonDataService> service;
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    TestSermonModel model{*defaults};
    ScriptedHost host;
    std::vector<std::pair<QString, QUuid>> timingBegins;
    std::vector<std::pair<QUuid, QString>> timingFinishes;
    std::vector<QString> copiedImages;
    std::unique_ptr<SermonMaterialActions> actions;

    // Without a service the resources are still written, but `actions` receives a null
    // `dataService` along with the `creationError` text.
    explicit SermonAssistantWorld(bool withService = true) {
        // 개역한글: 민수기 1:2 has no text, so it carries a notice that blocks export.
        const QJsonArray books{testBook("창세기", "창", {31, 25}), testBook("민수기", "민", {3}, {{1, 2}}),
                               testBook("요한복음", "요", {3, 3, 36})};
        // Summed from the books so that the total agrees with them: 56 + 2 + 42 = 100.
        int verses = 0;
        for (const auto& b : books) verses += b.toObject()["verseCount"].toInt();
        put("SermonData/BibleKRV.json",
            QJsonDocument(QJsonObject{{"version", 1}, {"translation", "개역한글"}, {"verseCount", verses}, {"books", books}})
                .toJson());
        // `QFile::copy` doesn't create folders, so this has to follow the `put` that made
        // SermonData.
        QFile::copy(QStringLiteral(QM_SERMON_GENERATED_FIXTURES "/SermonData/BibleHebrew.json"),
                    dir.path() + "/SermonData/BibleHebrew.json");
        QJsonArray hymns, readings;
        for (int n : {8, 9, 10})
            hymns.append(QJsonObject{{"number", n}, {"title", QStringLiteral("찬송 %1").arg(n)}, {"lyrics", QStringLiteral("%1장 가사").arg(n)}});
        for (int n : {1, 12})
            readings.append(QJsonObject{{"number", n}, {"title", QStringLiteral("교독 %1").arg(n)}, {"lines", QJsonArray{QJsonObject{{"kind", "leader"}, {"text", "인도"}}}}});
        put("SermonData/Hymns.json", QJsonDocument(QJsonObject{{"version", 1}, {"hymns", hymns}}).toJson());
        put("SermonData/ResponsiveReadings.json",
            QJsonDocument(QJsonObject{{"version", 1}, {"readings", readings}}).toJson());
        // Hymn 8 has a real score image; hymn 9's file is not an image.
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(dir.path() + "/008.jpg", "JPEG");
        put("009.jpg", "not a picture");
        pack->files[QStringLiteral("HymnImages/008.jpg")] = dir.path() + "/008.jpg";
        pack->files[QStringLiteral("HymnImages/009.jpg")] = dir.path() + "/009.jpg";

        if (withService)
            service = std::make_shared<SermonDataService>(ResourceBundle(QStringLiteral("test"), {dir.path()}), pack);
        SermonAssistantServices s;
        s.dataService = service;
        s.creationError = QStringLiteral("설교 자료 서비스를 만들지 못했습니다.");
        s.host = &host;
        s.beginTiming = [this](const QString& kind, const QUuid& id) { timingBegins.push_back({kind, id}); };
        s.finishTiming = [this](const QUuid& id, const QString& outcome) { timingFinishes.push_back({id, outcome}); };
        // The path is noted before the file is read. The TIFF entry is a fixed four-byte marker,
        // while the JPEG entry carries the file's own bytes.
        s.hymnImagePasteboardItem = [this](const QString& path) {
            copiedImages.push_back(path);
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return StoredPasteboardItem({{QStringLiteral("public.tiff"), QByteArray("TIFF")},
                                         {QStringLiteral("public.jpeg"), f.readAll()}});
        };
        actions = std::make_unique<SermonMaterialActions>(model, std::move(s));
    }

    // Creates the parent folders as needed and replaces the content of an existing file.
    void put(const QString& relative, const QByteArray& data) {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
    }

    void load() { waitFor(actions->beginInitialSermonDataLoad()); }
    void insert(SermonMaterialKind kind) { waitFor(actions->insertSermonMaterial(kind)); }
    // The last styled paste; none ends the test that asks for it.
    const ScriptedHost::StyledCall& lastPaste() const {
        // `back()` on an empty vector is undefined, hence the throw. The returned reference holds
        // until the next styled paste, which may move the vector's storage.
        if (host.styledCalls.empty()) throw MissingValue("the host was given no styled text");
        return host.styledCalls.back();
    }
};

}  // namespace qm::test
