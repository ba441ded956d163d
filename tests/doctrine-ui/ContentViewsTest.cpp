// highlighted() and its grapheme rule, source link schemes, and image blocks: failure label
// after a source without data, a picture from real bytes, a read cancelled by a new image.
#include "../doctrine-core/DoctrineBuilders.h"
#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-example/DoctrineSyntheticExample.h"
#include "doctrine-ui/ContentViews/DoctrineHighlightedText.h"
#include "doctrine-ui/ContentViews/DoctrineLocalImage.h"
#include "doctrine-ui/ContentViews/DoctrineSourceLink.h"
#include "doctrine-ui/DoctrineOneShot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace doctrine;

namespace {

// Two tables drive the text highlighting and the link schemes, and the remaining tests put an
// image view on top of a source whose reads can be held. A test sets the source's gate and answer,
// creates the view, checks the loading page, then settles the gate and reads the page now shown as
// one string. The source copies its settings when a read starts, so they must be set before the
// view is created or given another image.
QString contentViewsText(const char16_t* s) { return QString::fromUtf16(s); }

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores. The expected texts before and after count only when
// something is marked.
struct ContentViewsHighlightCase {
    const char* name;
    const char16_t* text;
    std::optional<TextOffsetRange> range;
    const char16_t* marked;  // empty: the whole text plain
    const char16_t* before;
    const char16_t* after;
};

class Highlighted : public testing::TestWithParam<ContentViewsHighlightCase> {};

// The text must come back unchanged in every case; a refused range only leaves the marked part
// empty.
TEST_P(Highlighted, MarksOnlyRangesThatFitBetweenCharacters) {
    const auto& c = GetParam();
    const DoctrineHighlightedText h = highlighted(contentViewsText(c.text), c.range);
    EXPECT_EQ(h.text, contentViewsText(c.text));
    EXPECT_EQ(h.marked(), contentViewsText(c.marked));
    // A refused range has no parts to compare. A row that expects a mark but gets none has already
    // failed on the marked text above.
    if (h.isMarked()) {
        EXPECT_EQ(h.before(), contentViewsText(c.before));
        EXPECT_EQ(h.after(), contentViewsText(c.after));
    }
}

// Ranges are location and length in UTF-16 units: {4, 2} in "제1조 목적" marks "목적". {1, 2} in a
// two-unit text ends at 3 and is refused whole, not shortened. Two INT64_MAX values have a sum
// that overflows int64_t. The emoji fills units 1 and 2, so {1, 1} would split it and {1, 2} fits.
// "e" with its combining accent is one character of two units, and the three jamo form one
// syllable, so {0, 2} would cut off its last part.
INSTANTIATE_TEST_SUITE_P(
    Cases, Highlighted,
    testing::Values(
        ContentViewsHighlightCase{"absent", u"제1조 목적", std::nullopt, u"", u"", u""},
        ContentViewsHighlightCase{"inside", u"제1조 목적", TextOffsetRange{4, 2}, u"목적", u"제1조 ", u""},
        ContentViewsHighlightCase{"whole", u"목적", TextOffsetRange{0, 2}, u"목적", u"", u""},
        ContentViewsHighlightCase{"zeroLength", u"목적", TextOffsetRange{1, 0}, u"", u"", u""},
        ContentViewsHighlightCase{"negativeLength", u"목적", TextOffsetRange{1, -1}, u"", u"", u""},
        ContentViewsHighlightCase{"negativeLocation", u"목적", TextOffsetRange{-1, 2}, u"", u"", u""},
        ContentViewsHighlightCase{"pastTheEnd", u"목적", TextOffsetRange{1, 2}, u"", u"", u""},
        ContentViewsHighlightCase{"farPastTheEnd", u"목적", TextOffsetRange{INT64_MAX, INT64_MAX}, u"", u"", u""},
        ContentViewsHighlightCase{"insideSurrogatePair", u"a\U0001F600b", TextOffsetRange{1, 1}, u"", u"", u""},
        ContentViewsHighlightCase{"endInsideSurrogatePair", u"a\U0001F600b", TextOffsetRange{0, 2}, u"", u"", u""},
        ContentViewsHighlightCase{"wholeSurrogatePair", u"a\U0001F600b", TextOffsetRange{1, 2}, u"\U0001F600", u"a", u"b"},
        ContentViewsHighlightCase{"beforeCombiningMark", u"e\u0301x", TextOffsetRange{0, 1}, u"", u"", u""},
        ContentViewsHighlightCase{"afterCombiningMark", u"e\u0301x", TextOffsetRange{1, 2}, u"", u"", u""},
        ContentViewsHighlightCase{"withCombiningMark", u"e\u0301x", TextOffsetRange{0, 2}, u"e\u0301", u"", u"x"},
        ContentViewsHighlightCase{"hangulJamoCluster", u"\u1100\u1161\u11A8다", TextOffsetRange{0, 2}, u"", u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ContentViewsLinkCase {
    const char* name;
    const char* url;
    bool link;
};

class SourceLinkScheme : public testing::TestWithParam<ContentViewsLinkCase> {};

// Asks the static check and the built widget separately, so the two cannot drift apart unnoticed.
TEST_P(SourceLinkScheme, LinksOnlyWebAddresses) {
    const OfficialSource source{QStringLiteral("공식 출처"), QString::fromUtf8(GetParam().url)};
    EXPECT_EQ(DoctrineSourceLink::linkURL(source).has_value(), GetParam().link);
    DoctrineSourceLink view(SourcePosition{source, QStringLiteral("제1조"), 0}, nullptr);
    EXPECT_EQ(view.isLink(), GetParam().link);
    // The accessible name is the source's title in every case, whether or not the title is a link.
    EXPECT_EQ(view.titleView()->accessibleName(), QStringLiteral("공식 출처"));
}

// Only http and https become links, in any mix of upper and lower case. Other schemes, an address
// without a scheme and an empty one stay plain.
INSTANTIATE_TEST_SUITE_P(Cases, SourceLinkScheme,
                         testing::Values(ContentViewsLinkCase{"https", "https://example.org/a", true},
                                         ContentViewsLinkCase{"upperHttps", "HTTPS://example.org/a", true},
                                         ContentViewsLinkCase{"http", "http://example.org", true},
                                         ContentViewsLinkCase{"mixedHttp", "HtTp://example.org", true},
                                         ContentViewsLinkCase{"ftp", "ftp://example.org", false},
                                         ContentViewsLinkCase{"file", "file:///etc/passwd", false},
                                         ContentViewsLinkCase{"javascript", "javascript:alert(1)", false},
                                         ContentViewsLinkCase{"mailto", "mailto:a@example.org", false},
                                         ContentViewsLinkCase{"noScheme", "example.org/path", false},
                                         ContentViewsLinkCase{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A source whose image answers wait behind gates, or fail, or come at once.
class ContentViewsImageSource final : public DoctrineDataSource {
public:
    // While set, a read waits here until the test settles it; null lets the read answer at once.
    std::shared_ptr<DoctrineOneShot> gate;
    // No value means the source has no data, which differs from a present but empty array.
    std::optional<QByteArray> bytes;
    // Takes precedence over the bytes: a failing read throws even when a good picture is set.
    bool fail = false;
    // Raised as a read begins, before any wait, so held reads count too.
    int calls = 0;

    // The image view needs only the asset read, so the other methods answer at once with nothing
    // loaded and nothing found.
    qm::Task<DoctrineDataLoadState> loadState() override { co_return DoctrineDataLoadState::notLoaded(); }
    qm::Task<void> load() override { co_return; }
    qm::Task<std::vector<Edition>> editions() override { co_return std::vector<Edition>{}; }
    qm::Task<std::vector<Regulation>> regulations(EditionID) override { co_return std::vector<Regulation>{}; }
    qm::Task<std::vector<TableOfContentsEntry>> tableOfContents(EditionID) override {
        co_return std::vector<TableOfContentsEntry>{};
    }
    qm::Task<std::optional<ContentUnit>> unit(ContentUnitID) override { co_return std::nullopt; }
    qm::Task<std::vector<SearchResult>> search(QString, EditionID, int64_t) override {
        co_return std::vector<SearchResult>{};
    }
    qm::Task<std::vector<DoctrineComparisonResult>> comparisons(EditionID, EditionID) override {
        co_return std::vector<DoctrineComparisonResult>{};
    }
    qm::Task<std::optional<QByteArray>> assetData(ImageContent) override {
        ++calls;
        // Gate, failure flag and bytes are copied before the wait. A test can then set up the next
        // read while this one is held, and the local pointer keeps the gate alive meanwhile.
        auto held = gate;
        const bool failing = fail;
        std::optional<QByteArray> answer = bytes;
        if (held) co_await wait(held);
        // Thrown after the wait, so a failing read also goes through the loading state first.
        if (failing) throw std::runtime_error("unreadable");
        co_return answer;
    }
};

// Encodes a solid picture in memory, so no image file is needed. The fill matters because a new
// QImage starts with undefined pixels.
QByteArray contentViewsPng(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray out;
    // The buffer writes straight into the array and does not own it, so the array is declared
    // first and outlives it.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// Turns the current page into one comparable string: its non-empty label texts joined by "|", or
// "[picture]" for a page that is itself a label with a pixmap.
QString contentViewsShownPage(const DoctrineLocalImage& view) {
    auto* stack = view.findChild<QStackedWidget*>();
    QStringList texts;
    // These tests never show the view, so isVisible() would be false throughout. isVisibleTo()
    // asks only whether a label would appear if its page did.
    for (auto* label : stack->currentWidget()->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->isVisibleTo(stack->currentWidget())) texts << label->text();
    // findChildren() leaves out the page itself, so a page that is a label needs its own test.
    if (auto* label = qobject_cast<QLabel*>(stack->currentWidget()); label && !label->pixmap().isNull())
        texts << QStringLiteral("[picture]");
    return texts.join(u'|');
}

// The second field is the text that appears beneath the failure message in the tests below.
const ImageContent kContentViewsImage{QStringLiteral("a.png"), QStringLiteral("합성 이미지 가용 상태 검증"), std::nullopt};

TEST(LocalImage, SyntheticSourceWithoutDataShowsTheFailureLabel) {
    auto source = DoctrineSyntheticExampleData::dataSource();
    // Loading is finished before the view exists, so the result concerns the missing image and not
    // an unloaded source.
    qm::waitFor(source->load());
    const ImageContent image{QStringLiteral("synthetic-unavailable.png"), QStringLiteral("합성 이미지 가용 상태 검증"),
                             QStringLiteral("별도 자료가 없는 경우의 정직한 표시")};
    DoctrineLocalImage view(image, source);
    // Gives an answer that comes through the event loop the chance to arrive before the state is
    // read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.isLoading());
    // The failure page shows the message and the image's second text; the third text given above
    // is not on it.
    EXPECT_EQ(contentViewsShownPage(view), QStringLiteral("이 이미지 자료를 열 수 없습니다.|합성 이미지 가용 상태 검증"));
}

TEST(LocalImage, LoadingThenPictureOrFailure) {
    struct Case {
        std::optional<QByteArray> bytes;
        bool fail;
        QString shown;
    };
    // Covers a real picture, bytes that are no image, an empty array, and a good picture whose
    // read throws. The last three must end on the same failure page.
    const Case cases[] = {
        {contentViewsPng(30, 20), false, QStringLiteral("[picture]")},
        {QByteArray("not an image"), false, QStringLiteral("이 이미지 자료를 열 수 없습니다.|합성 이미지 가용 상태 검증")},
        {QByteArray(), false, QStringLiteral("이 이미지 자료를 열 수 없습니다.|합성 이미지 가용 상태 검증")},
        {contentViewsPng(4, 4), true, QStringLiteral("이 이미지 자료를 열 수 없습니다.|합성 이미지 가용 상태 검증")},
    };
    for (const Case& c : cases) {
        auto source = std::make_shared<ContentViewsImageSource>();
        // Set before the view is created, because the read begins with the view and takes whatever
        // gate it finds then.
        source->gate = std::make_shared<DoctrineOneShot>();
        source->bytes = c.bytes;
        source->fail = c.fail;
        DoctrineLocalImage view(kContentViewsImage, source);
        EXPECT_TRUE(view.isLoading());
        EXPECT_EQ(contentViewsShownPage(view), QStringLiteral("이미지를 불러오는 중"));
        auto gate = source->gate;
        gate->settle(true);
        // No events are processed in between: settling the gate resumes the read, and its outcome
        // must be in place when settle() returns.
        EXPECT_FALSE(view.isLoading());
        EXPECT_EQ(contentViewsShownPage(view), c.shown);
        // The stored picture and the shown page must agree, so no picture is held after a failure.
        EXPECT_EQ(view.picture().has_value(), c.shown == QStringLiteral("[picture]"));
    }
}

// Holds two reads at once and answers the older one first. The old read has a good picture and the
// new one broken bytes, so the final page reveals which answer was used.
TEST(LocalImage, ANewImageCancelsTheRead) {
    auto source = std::make_shared<ContentViewsImageSource>();
    auto first = std::make_shared<DoctrineOneShot>();
    source->gate = first;
    source->bytes = contentViewsPng(8, 8);
    DoctrineLocalImage view(kContentViewsImage, source);
    // The new gate and bytes must be set before setImage() starts the second read. The first read
    // keeps its own copies and still answers with the PNG.
    auto second = std::make_shared<DoctrineOneShot>();
    source->gate = second;
    source->bytes = QByteArray("broken");
    view.setImage(ImageContent{QStringLiteral("b.png"), QStringLiteral("둘째"), QStringLiteral("설명")});
    first->settle(true);  // the old read answers a picture: ignored
    // The view must still be waiting for the second read; the first answer may neither end the
    // loading state nor leave a picture.
    EXPECT_TRUE(view.isLoading());
    EXPECT_FALSE(view.picture());
    second->settle(true);
    // "둘째" belongs to the new image, so both the failure and its text come from the second read.
    EXPECT_EQ(contentViewsShownPage(view), QStringLiteral("이 이미지 자료를 열 수 없습니다.|둘째"));
}

TEST(LocalImage, EndingTheViewLeavesAHeldReadHarmless) {
    auto source = std::make_shared<ContentViewsImageSource>();
    auto gate = std::make_shared<DoctrineOneShot>();
    source->gate = gate;
    source->bytes = contentViewsPng(8, 8);
    {
        // The inner block destroys the view while its read is still waiting; the source and gate
        // are held outside and live on.
        DoctrineLocalImage view(kContentViewsImage, source);
    }
    gate->settle(true);  // resumes after the view is gone: must touch nothing
    // One call shows that the read had really started, so a waiting read did exist when the view
    // ended, and that no further read followed.
    EXPECT_EQ(source->calls, 1);
}

}  // namespace
