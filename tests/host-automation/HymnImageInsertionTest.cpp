// A hymn score as a pasteboard item (a TIFF declared at 420 points wide, then the source
// picture) and its paste into the host under pasteboard custody.
#include "InsertionWorld.h"
#include "foundation/Files.h"
#include "host-automation/HymnImagePasteboardPayload.h"
#include "host-automation/ScrivelImageInsertion.h"
#include "host-automation/TiffImage.h"
#include "platform/testing/MemoryAccessibility.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {

using namespace test;
using namespace std::chrono_literals;
using Payload = HymnImagePasteboardPayload;
using HymnPayloadKind = Payload::PayloadError::Kind;
namespace pt = pasteboard_types;

// A score-like picture written in the given format.
QString writePicture(const QTemporaryDir& dir, const char* name, QSize size, const char* format, bool alpha = false) {
    // The alpha variant is filled with half-transparent white, 128 of 255, so that a picture with
    // real transparency goes through the payload too.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(255, 255, 255, 128) : Qt::white);
    QPainter painter(&image);
    // Lines start 40 pixels down and repeat every 60: a height of 175 gets them at 40, 100 and
    // 160.
    for (int y = 40; y < size.height(); y += 60) painter.drawLine(20, y, size.width() - 20, y);
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

std::optional<HymnPayloadKind> payloadError(const QString& path, double width = Payload::kDisplayWidth) {
    // Only picture errors become a kind. Others, such as files::FileError, pass through to the
    // caller, and nullopt means that the payload could be built.
    try {
        Payload payload(path, width);
        return std::nullopt;
    } catch (const Payload::PayloadError& e) {
        return e.kind();
    }
}

TEST(HymnImagePayload, JpegScoreIsDeclaredAt420PointsWide) {
    QTemporaryDir dir;
    const QString path = writePicture(dir, "hymn-001.jpg", {1240, 1754}, "JPEG");
    const Payload payload(path, Payload::kDisplayWidth);

    EXPECT_EQ(payload.sourceType(), pt::jpeg);
    // The source travels byte for byte as it is in the file, not encoded again. The read is capped
    // at 64 MiB.
    EXPECT_EQ(payload.sourceData(), files::readCapped(path, 1 << 26));
    EXPECT_EQ(payload.pixelSize(), QSizeF(1240, 1754));
    EXPECT_DOUBLE_EQ(payload.displaySize().width(), 420.0);
    // The height follows from the aspect ratio: 1754 * 420 / 1240 = 594.0968.
    EXPECT_NEAR(payload.displaySize().height(), 594.0968, 1e-4);

    // Read back: every pixel kept, and the resolution tags give the display size.
    const auto info = tiff::readInfo(payload.tiffData());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, 1240u);
    EXPECT_EQ(info->height, 1754u);
    // Unit 2 is the inch in TIFF. The size checks below depend on it, since they divide pixels by
    // the resolution and multiply by 72 points an inch.
    EXPECT_EQ(info->resolutionUnit, 2);
    ASSERT_TRUE(info->xResolution && info->yResolution);
    // 420 points for 1240 pixels need 1240 * 72 / 420 = 212.571... pixels an inch, which is
    // 1488/7. The tight tolerance fails if the resolution is rounded to a whole number.
    EXPECT_NEAR(1240 / info->xResolution->value() * 72, 420.0, 1e-9);
    EXPECT_NEAR(1754 / info->yResolution->value() * 72, 594.0968, 1e-4);
    EXPECT_EQ(Payload::pixelDimensions(payload.tiffData()), QSizeF(1240, 1754));

    const PasteboardItem item = payload.makePasteboardItem();
    // The lists are compared in order, so the TIFF with the declared size must come before the
    // source picture.
    EXPECT_EQ(item.types(), (QStringList{pt::tiff, pt::jpeg}));
    EXPECT_EQ(QM_FOUND(item, pt::tiff), payload.tiffData());
    EXPECT_EQ(QM_FOUND(item, pt::jpeg), payload.sourceData());
}

TEST(HymnImagePayload, TiffPixelsAreTheSourcePixels) {
    // Only two opposite corners are set. QImage leaves the other pixels uninitialised, so nothing
    // may be expected of them.
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(2, 1, qRgb(0, 0, 255));
    const QByteArray bytes = tiff::write(image, tiff::Rational{216, 1});
    ASSERT_FALSE(bytes.isEmpty());
    const auto info = tiff::readInfo(bytes);
    ASSERT_TRUE(info.has_value());
    // One uncompressed strip at the end: three bytes a pixel, rows top to bottom.
    const QByteArray strip = bytes.right(3 * 2 * 3);
    // Red must open the strip and blue must close it. Rows are 9 bytes with no padding; filling
    // them up to 12 would move both corners away from the places checked here.
    EXPECT_EQ(strip.left(3), QByteArray("\xff\x00\x00", 3));
    EXPECT_EQ(strip.right(3), QByteArray("\x00\x00\xff", 3));
}

TEST(HymnImagePayload, PngIsCarriedUnderItsOwnType) {
    QTemporaryDir dir;
    // The half-transparent picture still qualifies, and its height is 900 * 420 / 600 = 630
    // points.
    const Payload payload(writePicture(dir, "score.png", {600, 900}, "PNG", true), 420);
    EXPECT_EQ(payload.makePasteboardItem().types(), (QStringList{pt::tiff, pt::png}));
    EXPECT_NEAR(payload.displaySize().height(), 630.0, 1e-9);
}

TEST(HymnImagePayload, PicturesThatDoNotQualify) {
    QTemporaryDir dir;
    const QString jpeg = writePicture(dir, "ok.jpg", {124, 175}, "JPEG");
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::black);
    const QString tiffPath = dir.filePath("score.tiff");
    // This TIFF is a proper picture, yet it is refused as a source: TIFF is the form the payload
    // produces itself.
    files::writeNew(tiffPath, tiff::write(small, tiff::Rational{72, 1}));
    const QString text = dir.filePath("notes.jpg");
    // The name says JPEG but the bytes are text, so the refusal shows that the content is looked
    // at and not only the extension.
    files::writeNew(text, "찬송가 1장");

    EXPECT_EQ(payloadError(tiffPath), HymnPayloadKind::unsupportedImageType);
    EXPECT_EQ(payloadError(text), HymnPayloadKind::unreadableImage);
    EXPECT_EQ(payloadError(jpeg, 0), HymnPayloadKind::invalidDimensions);
    EXPECT_EQ(payloadError(jpeg, -420), HymnPayloadKind::invalidDimensions);
    EXPECT_EQ(payloadError(jpeg, std::numeric_limits<double>::infinity()), HymnPayloadKind::invalidDimensions);
    // The same file passes at the default width, so the three refusals above come from the width
    // alone.
    EXPECT_EQ(payloadError(jpeg), std::nullopt);
    // A missing file is the file system's error, not a picture error.
    EXPECT_THROW(Payload(dir.filePath("missing.jpg"), 420), files::FileError);
    EXPECT_EQ(Payload::PayloadError(HymnPayloadKind::unsupportedImageType).message(),
              QStringLiteral("찬송가 악보 이미지 형식을 확인할 수 없습니다."));
}

// The outcome by name; a picture error as "payload" and its kind.
QString insert(InsertionWorld& world, const QString& path, std::optional<ScrivelWriteResult>* result = nullptr) {
    std::optional<HymnPayloadKind> pictureError;
    // The lambda captures by reference and its captures live in the lambda object, not in the
    // coroutine's frame. It is therefore a named local that outlives the task run below.
    auto op = [&]() -> Task<void> {
        try {
            auto r = co_await applyImageThrowing(world.automation(), path);
            if (result) *result = r;
        } catch (const Payload::PayloadError& e) {
            pictureError = e.kind();
        }
    };
    const QString outcome = outcomeOf(op());
    // This has to be tested first: the error was caught inside the task, which then ended
    // normally, so the outcome alone would read "ok".
    if (pictureError) return QStringLiteral("payload %1").arg(int(*pictureError));
    return outcome;
}

TEST(HymnImageInsertion, PastesTheScoreAndGivesThePasteboardBackAfter500ms) {
    QTemporaryDir dir;
    const QString path = writePicture(dir, "hymn-040.jpg", {1240, 1754}, "JPEG");
    InsertionWorld world;
    std::optional<ScrivelWriteResult> result;
    // The result is set only when the paste returns, so later checks make sense only after "ok".
    ASSERT_EQ(insert(world, path, &result), "ok");

    EXPECT_TRUE(world.pasteKeyPosted());
    ASSERT_EQ(world.atPasteKey.size(), 1u);
    EXPECT_EQ(world.atPasteKey[0].types(), (QStringList{pt::tiff, pt::jpeg}));
    const auto info = tiff::readInfo(QM_FOUND(world.atPasteKey[0], pt::tiff));
    ASSERT_TRUE(info && info->xResolution);
    EXPECT_NEAR(info->width / info->xResolution->value() * 72, 420.0, 1e-9);
    EXPECT_EQ(world.host.apps.activationRequests.size(), 1u);
    // The 500ms wait is the hold after the key, which gives the host time to read the pasteboard
    // before the user's items return.
    EXPECT_EQ(world.host.sleeper.waits(), (std::vector<std::chrono::milliseconds>{100ms, 500ms}));
    EXPECT_EQ(world.host.pasteboard.items(), world.userItems());
    ASSERT_TRUE(result.has_value());
    // Posting the key does not prove that the host took the picture, so the result asks the user
    // to look.
    EXPECT_EQ(result->state, ScrivelWriteState::sentUnconfirmed);
    EXPECT_EQ(result->message, QStringLiteral("문서에서 삽입 결과를 확인해 주세요."));
}

TEST(HymnImageInsertion, ABadPictureNeverTouchesThePasteboard) {
    QTemporaryDir dir;
    const QString text = dir.filePath("hymn.jpg");
    files::writeNew(text, "not a picture");
    InsertionWorld world;
    EXPECT_EQ(insert(world, text), QStringLiteral("payload %1").arg(int(HymnPayloadKind::unreadableImage)));
    EXPECT_EQ(world.host.apps.activationRequests.size(), 1u);  // the host was already brought forward
    // Neither a clear nor a write happened: the picture is read and checked before the pasteboard
    // is touched, so there is nothing to give back.
    EXPECT_EQ(world.host.pasteboard.clears, 0);
    EXPECT_TRUE(world.host.pasteboard.writes.empty());
    EXPECT_TRUE(world.host.keys.events.empty());
    // The operation has to end on the error path as well, or later operations would find the
    // automation still busy.
    EXPECT_FALSE(world.automation().isOperationRunning());
}

TEST(HymnImageInsertion, ForeignCopiesAndRefusedWrites) {
    QTemporaryDir dir;
    const QString path = writePicture(dir, "hymn-100.jpg", {124, 175}, "JPEG");
    struct Row {
        const char* name;
        std::function<void(InsertionWorld&)> script;
        const char* outcome;
        const char* pasteboardAfter;
    };
    // The rows differ in who owns the pasteboard at the end. After a refused write the user's text
    // is back. After a foreign copy the newer text stays, whether it came before the key, which
    // stops the paste, or during the hold, when the key is already out and the outcome remains
    // "ok".
    const Row rows[] = {
        {"copy between our write and the paste", [](InsertionWorld& w) {
             w.watched.onRead = [&w](MemoryAccessibility::NodeId, const QString&) {
                 if (!w.host.pasteboard.writes.empty()) {
                     w.watched.onRead = nullptr;
                     w.host.userCopies(QStringLiteral("다른 앱"));
                 }
             };
         },
         "copyFailed", "다른 앱"},
        {"the pasteboard refuses pictures", [](InsertionWorld& w) { w.host.pasteboard.refusedTypes = {pt::tiff}; }, "imageFailed", "사용자가 복사한 글"},
        {"copy during the hold after the key", [](InsertionWorld& w) { w.host.duringWait(500ms, 1, [&w] { w.host.userCopies(QStringLiteral("새로 복사")); }); }, "ok", "새로 복사"},
    };
    for (const auto& row : rows) {
        // Each row gets a fresh world, because the scripts leave hooks and refusals behind.
        InsertionWorld world;
        row.script(world);
        EXPECT_EQ(insert(world, path), row.outcome) << row.name;
        EXPECT_EQ(world.host.pasteboardText(), QString::fromUtf8(row.pasteboardAfter)) << row.name;
        // The key is posted exactly in the rows that end in "ok".
        EXPECT_EQ(world.pasteKeyPosted(), QString(row.outcome) == "ok") << row.name;
    }
}

}  // namespace
}  // namespace qm
