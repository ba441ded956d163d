/*
 * Drives the sermon screen by clicking its named buttons, typing into its fields and calling its
 * accessibility actions, then checks the model, the widgets and the calls that come out. Most
 * tests go through ScreenWorld, which joins a real model and view to recording actions, so a tap
 * can be followed from the widget to the model and on to the preview, insert or link request. The
 * reading and hymn test builds its own view over the real sermon data service instead, since it
 * needs actual numbers and categories. After a change the tests let the event loop run before
 * looking at widgets, and where layout takes longer they poll with waitUntil.
 */
#include "app/ui/sermon/BibleQuickPickerView.h"
#include "app/ui/sermon/SermonAssistantView.h"
#include "app/ui/sermon/QuickChoiceButton.h"
#include "sermon-assistant/SermonQuickPick.h"
#include "sermon-data/SermonDataService.h"

#include "../../AppModelWorld.h"
#include "../AccessibleNames.h"
#include "../EventWaits.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Makes a book from chapter numbers and verse counts: the entry {3, 36} becomes chapter 3 with
// verses 1 to 36. A count of 0 adds no entry for that chapter.
BibleQuickBook book(const QString& name, const QString& shortName, BibleTestament t, int64_t order,
                    std::map<int64_t, int> chapters) {
    BibleQuickBook b{name, shortName, t, {}, order};
    for (auto [c, verses] : chapters)
        for (int v = 1; v <= verses; ++v) b.versesByChapter[c].push_back(v);
    return b;
}

// A shown screen whose actions record what they are asked to do. The actions capture this, so the
// object must stay where it was built. The view is declared last and so is destroyed first, while
// the model and the recording vectors it can reach still exist.
struct ScreenWorld {
    test::AppModelWorld world;
    std::unique_ptr<AppModel> model = world.start();
    std::vector<std::pair<SermonMaterialKind, std::optional<QUuid>>> previews;
    std::vector<SermonMaterialKind> inserts;
    std::vector<QUrl> opened;
    // The answer openURL gives the view; set it to false before tapping a link to play a desktop
    // that cannot open the page.
    bool browserTakesIt = true;
    std::unique_ptr<SermonAssistantView> view;

    ScreenWorld() {
        std::map<int64_t, int> psalms;
        // Psalm 119 gets 176 verses and the other psalms 10, so a verse count of 176 can come from
        // no other chapter of this book.
        for (int c = 1; c <= 150; ++c) psalms[c] = c == 119 ? 176 : 10;
        std::map<int64_t, int> john;
        for (int c = 1; c <= 21; ++c) john[c] = c == 3 ? 36 : 20;
        model->setBibleQuickBooks({book("시편", "Ps", BibleTestament::oldTestament, 18, psalms),
                                   book("요한복음", "John", BibleTestament::newTestament, 42, john)});
        SermonScreenActions actions;
        // The quick pick has no data service here and its preview callback does nothing, so
        // choosing a verse leaves previews empty. Entries there come from the screen's own preview
        // action.
        actions.quickPick = std::make_shared<SermonQuickPick>(*model, nullptr, [](SermonMaterialKind, std::optional<QUuid>) {});
        actions.previewSermonMaterial = [this](SermonMaterialKind k, std::optional<QUuid> id) {
            previews.push_back({k, id});
            model->setSermonPreviewKind(k);
            // The reference is read from the model at the moment of the call and put into the
            // text, so a test can tell from the preview which input was in force.
            model->setSermonPreviewText(QStringLiteral("16 하나님이 세상을 이처럼 사랑하사 (%1)").arg(model->bibleReferenceInput()));
            model->setSermonPreviewScrollRequest(id.value_or(QUuid()));
        };
        actions.insertSermonMaterial = [this](SermonMaterialKind k) { inserts.push_back(k); };
        // Readiness ignores the kind and follows the loading state alone; a test enables insertion
        // by setting that state to ready.
        actions.isSermonMaterialReady = [this](SermonMaterialKind) { return model->sermonLoadingState().is<SermonLoadingState::Ready>(); };
        actions.dismissSermonPreview = [this] { model->setSermonPreviewText({}); };
        actions.openURL = [this](const QUrl& url) {
            opened.push_back(url);
            return browserTakesIt;
        };
        view = std::make_unique<SermonAssistantView>(*model, actions);
        view->resize(1100, 900);
        view->show();
        settle();
    }
    // Handling one event can post another, such as a layout request after a widget is shown, so
    // the queue is run several times.
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // A missing widget is reported as a failure, but the test goes on and gets null back. Callers
    // that use the pointer afterwards check it themselves.
    template <class T = QWidget> T* find(const QString& name) {
        auto* w = view->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void tap(const QString& name) {
        auto* b = find<QAbstractButton>(name);
        // ASSERT leaves tap, not the test that called it, so after a missing button the caller
        // still runs its next lines.
        ASSERT_NE(b, nullptr);
        b->click();
        settle();
    }
    int visibleButtons(const QString& prefix) {
        int n = 0;
        for (auto* b : view->findChildren<QuickChoiceButton*>())
            if (b->objectName().startsWith(prefix) && !b->isHidden()) ++n;
        return n;
    }
};

// The taps go from the outside in, because each list depends on the choice before it: John is
// found under the second testament, and its verses under chapter 3. Tapping verse 16 and then
// verse 18 makes the range 16 to 18.
void chooseJohn(ScreenWorld& s) {
    s.tap("sermon.bibleQuick.testament.1");
    s.tap("sermon.bibleQuick.book.요한복음");
    s.tap("sermon.bibleQuick.chapter.3");
    s.tap("sermon.bibleQuick.verse.16");
    s.tap("sermon.bibleQuick.verse.18");
}

}  // namespace

TEST(SermonAssistantView, TappingJohnThreeSixteenToEighteenFillsTheFieldPreviewsAndInserts) {
    ScreenWorld s;
    chooseJohn(s);
    EXPECT_EQ(s.find<QLineEdit>("sermon.bible.reference")->text(), QStringLiteral("요한복음 3장 16절 ~ 18절"));
    auto* insert = s.find<QPushButton>("sermon.bible.insert");
    ASSERT_NE(insert, nullptr);
    // A screen reader names the host the label names.
    EXPECT_EQ(insert->accessibleName(), QStringLiteral("LibreOffice Writer에 입력"));
    EXPECT_FALSE(insert->isEnabled());  // data not loaded yet
    s.tap("sermon.bible.preview");
    ASSERT_EQ(s.previews.size(), 1u);
    auto* text = s.find<QPlainTextEdit>("sermon.preview.text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("요한복음 3장 16절 ~ 18절")));
    // The button was fetched before the load state changed and is checked again afterwards, so the
    // open screen has to follow the model without being rebuilt.
    s.model->setSermonLoadingState(SermonLoadingState::ready());
    s.settle();
    EXPECT_TRUE(insert->isEnabled());
    insert->click();
    ASSERT_EQ(s.inserts.size(), 1u);
    EXPECT_EQ(s.inserts[0], SermonMaterialKind::bible);
}

// On each material's tab, with its preview shown, each button is named by what it shows (the
// insert buttons name the host as this desktop has it).
TEST(SermonAssistantView, ButtonsAreNamedByWhatTheyShow) {
    ScreenWorld s;
    for (const char* tab : {"sermon.material.bible", "sermon.material.responsiveReading", "sermon.material.hymn"}) {
        SCOPED_TRACE(tab);
        s.tap(QString::fromLatin1(tab));
        // The tab tap has already set the material kind, so copying it keeps the preview on the
        // tab being examined.
        s.model->setSermonPreviewKind(s.model->sermonMaterialKind());
        s.model->setSermonPreviewText(QStringLiteral("[미리보기]\n1. 본문 자리"));
        s.model->setSermonPreviewScrollRequest(QUuid::createUuid());
        s.settle();
        // Without the preview on screen its buttons would be missing from the two name checks
        // below, which would then pass without having looked at them.
        ASSERT_TRUE(s.view->findChild<QPlainTextEdit*>(QStringLiteral("sermon.preview.text")));
        EXPECT_EQ(test::buttonsNamedOtherwise(s.view.get()), QStringList());
        EXPECT_EQ(test::hostMisnamed(s.view.get()), QStringList());
    }
    // The loop ends on the hymn tab, so the Bible tab is chosen again before its insert button is
    // read.
    s.tap("sermon.material.bible");
    EXPECT_EQ(s.find<QPushButton>("sermon.bible.insert")->accessibleName(), QStringLiteral("LibreOffice Writer에 입력"));
}

// The hymn's lyrics are 340 points high whatever the window, with "가사 복사" beside their
// title, above the text.
TEST(SermonAssistantView, TheLyricsAreFullHeightWithTheirCopyButtonInTheTitleRow) {
    ScreenWorld s;
    // The window is only 560 high, so a text box sized from the space left over would not come out
    // at 340.
    s.view->resize(900, 560);
    s.tap("sermon.material.hymn");
    s.model->setSermonPreviewKind(SermonMaterialKind::hymn);
    s.model->setSermonPreviewText(QStringLiteral("1장 1절 1행 가사 자리\n1장 1절 2행 가사 자리"));
    s.model->setSermonPreviewScrollRequest(QUuid::createUuid());
    s.settle();
    auto* text = s.find<QPlainTextEdit>("sermon.preview.text");
    auto* copy = s.find<QPushButton>("sermon.preview.copyLyrics");
    ASSERT_TRUE(text && copy);
    EXPECT_EQ(text->height(), 340);
    QLabel* title = nullptr;
    // The title has no name to look up, so it is found by its text among the labels that share the
    // copy button's parent.
    for (auto* l : copy->parentWidget()->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("가사")) title = l;
    ASSERT_TRUE(title);
    QWidget* box = copy->parentWidget();
    // Positions are relative to a widget's own parent, so the three rectangles are mapped into one
    // common box before they are compared.
    const QRect copyAt(copy->mapTo(box, QPoint(0, 0)), copy->size());
    const QRect titleAt(title->mapTo(box, QPoint(0, 0)), title->size());
    const QRect textAt(text->mapTo(box, QPoint(0, 0)), text->size());
    // Two vertical spans overlap when each starts before the other ends. A button from 5 to 35 and
    // a title from 10 to 30 pass, since 5 < 30 and 10 < 35; a button from 40 to 60 fails, since 40
    // is past 30.
    EXPECT_TRUE(copyAt.top() < titleAt.bottom() && titleAt.top() < copyAt.bottom()) << "not in the title row";
    EXPECT_LT(copyAt.bottom(), textAt.top());
}

// Each material's tab shows a symbol, none the same as another's.
TEST(SermonAssistantView, EachMaterialTabHasASymbolOfItsOwn) {
    // The offscreen platform knows no icon folders; the desktop's theme provides the symbols.
    const QStringList paths = QIcon::themeSearchPaths();
    // The search paths hold for the whole process. They are extended before the screen is built,
    // so its icons can be found, and put back at the end for the tests that follow.
    QIcon::setThemeSearchPaths(paths + QStringList{QStringLiteral("/usr/share/icons")});
    ScreenWorld s;
    std::vector<QImage> drawn;
    for (const char* tab : {"sermon.material.bible", "sermon.material.responsiveReading", "sermon.material.hymn"}) {
        SCOPED_TRACE(tab);
        auto* button = s.find<QAbstractButton>(QString::fromLatin1(tab));
        ASSERT_TRUE(button);
        ASSERT_FALSE(button->icon().isNull());
        // The symbols are compared as drawn pixels at 16 by 16, so two differently named icons
        // that look the same would still fail.
        const QImage image = button->icon().pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(image.isNull());
        for (const QImage& other : drawn) EXPECT_NE(image, other);
        drawn.push_back(image);
    }
    QIcon::setThemeSearchPaths(paths);
}

// The translation is set before the verses are tapped, because the reference is written when a
// verse is chosen. The same taps that give the long Korean form elsewhere give the book's short
// name and "3:16-18" here.
TEST(SermonAssistantView, EnglishTranslationWritesTheShortReference) {
    ScreenWorld s;
    s.model->setBibleTranslation(BibleTranslation::niv);
    s.settle();
    chooseJohn(s);
    EXPECT_EQ(s.find<QLineEdit>("sermon.bible.reference")->text(), QStringLiteral("John 3:16-18"));
}

// The signal is emitted twice with the text unchanged, so the second preview cannot be skipped as
// a repeat. Two absent IDs would compare equal, so the last check also fails if no ID is passed.
TEST(SermonAssistantView, ReturnInTheFieldPreviewsWithAFreshRenderIDEachTime) {
    ScreenWorld s;
    auto* field = s.find<QLineEdit>("sermon.bible.reference");
    field->setText(QStringLiteral("요3:16"));
    Q_EMIT field->returnPressed();
    Q_EMIT field->returnPressed();
    ASSERT_EQ(s.previews.size(), 2u);
    EXPECT_NE(s.previews[0].second, s.previews[1].second);
}

TEST(SermonAssistantView, PsalmsListsAllChaptersAndPsalm119AllVerses) {
    ScreenWorld s;
    s.tap("sermon.bibleQuick.category.시가서");  // the law books are listed at first
    s.tap("sermon.bibleQuick.book.시편");
    EXPECT_EQ(s.visibleButtons("sermon.bibleQuick.chapter."), 150);
    // The count of 176 also shows that the verse row was filled from chapter 119, since the other
    // chapters of this fixture have 10.
    s.tap("sermon.bibleQuick.chapter.119");
    EXPECT_EQ(s.visibleButtons("sermon.bibleQuick.verse."), 176);
    auto* chapter = s.find<QuickChoiceButton>("sermon.bibleQuick.chapter.119");
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->property("accessibleValue").toString(), QStringLiteral("선택됨"));
    EXPECT_EQ(s.find<QuickChoiceButton>("sermon.bibleQuick.chapter.1")->property("accessibleValue").toString(),
              QStringLiteral("선택 안 됨"));
    // The same values reach assistive technology, and its press action taps the button.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(chapter);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("선택됨"));
    EXPECT_EQ(a->role(), QAccessible::Button);
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(s.find<QuickChoiceButton>("sermon.bibleQuick.chapter.2"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->text(QAccessible::Value), QStringLiteral("선택 안 됨"));
    // Chapter 2 was read as not selected just above, so the value read after the press can only
    // have changed through the accessible action.
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    s.settle();
    EXPECT_EQ(other->text(QAccessible::Value), QStringLiteral("선택됨"));
    // A second chapter hides the verse row; the chapter buttons stay the same widgets.
    s.tap("sermon.bibleQuick.chapter.120");
    EXPECT_EQ(s.find<QuickChoiceButton>("sermon.bibleQuick.chapter.119"), chapter);
    // isVisibleTo also takes hidden parents into account, so this holds whether the verse button
    // itself or the row around it was hidden.
    EXPECT_FALSE(s.view->findChild<QuickChoiceButton*>("sermon.bibleQuick.verse.1")->isVisibleTo(s.view.get()));
}

TEST(SermonAssistantView, TabsFollowTheMaterialKind) {
    ScreenWorld s;
    s.tap("sermon.material.hymn");
    EXPECT_EQ(s.model->sermonMaterialKind(), SermonMaterialKind::hymn);
    EXPECT_NE(s.view->findChild<QWidget*>("sermon.input.hymn"), nullptr);
    // The view is searched directly, because the world's find would report the expected absence as
    // a failure.
    EXPECT_EQ(s.view->findChild<QWidget*>("sermon.material.corwell"), nullptr);  // no data pack
}

// What an assistive technology does: a material tab's press and toggle actions select it as
// a click does (a bare toggle would tint the tab and leave the screen as it was).
TEST(SermonAssistantView, TabsSwitchTheMaterialThroughTheirAccessibleActions) {
    ScreenWorld s;
    // The order keeps each row on a tab that is not yet selected: the screen starts on the Bible,
    // so hymn comes first and the Bible last. An action that did nothing would leave the wrong
    // kind in the model.
    const std::pair<const char*, SermonMaterialKind> rows[] = {
        {"sermon.material.hymn", SermonMaterialKind::hymn},
        {"sermon.material.responsiveReading", SermonMaterialKind::responsiveReading},
        {"sermon.material.bible", SermonMaterialKind::bible},
    };
    // Flips after each row, so hymn is toggled, responsive reading pressed and the Bible toggled.
    bool toggle = true;
    for (const auto& [name, kind] : rows) {
        auto* tab = s.find<QAbstractButton>(QString::fromUtf8(name));
        ASSERT_NE(tab, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tab);
        ASSERT_TRUE(iface && iface->actionInterface()) << name;
        const QString action = toggle ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction();
        ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action)) << name;
        iface->actionInterface()->doAction(action);
        s.settle();
        EXPECT_EQ(s.model->sermonMaterialKind(), kind) << name;
        EXPECT_TRUE(s.find<QAbstractButton>(QString::fromUtf8(name))->isChecked()) << name;
        toggle = !toggle;
    }
}

// Text given to the field through the accessibility interface (as AT-SPI's set-text-contents
// arrives) counts as typed: the model, and so the preview and the insertion, use it.
TEST(SermonAssistantView, TextGivenThroughAccessibilityCountsAsTyped) {
    ScreenWorld s;
    auto* field = s.find<QLineEdit>("sermon.bible.reference");
    ASSERT_NE(field, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(iface && iface->editableTextInterface());
    // The range from 0 to the current length replaces the whole content, so nothing of an earlier
    // reference is left around the new one.
    iface->editableTextInterface()->replaceText(0, int(field->text().size()), QStringLiteral("요 3:16"));
    EXPECT_EQ(s.model->bibleReferenceInput(), QStringLiteral("요 3:16"));
    // Setting the accessible value is a second way in, separate from the editable text interface,
    // and has to reach the model as well.
    iface->setText(QAccessible::Value, QStringLiteral("시 23:1"));
    EXPECT_EQ(s.model->bibleReferenceInput(), QStringLiteral("시 23:1"));
    s.tap("sermon.bible.preview");
    ASSERT_EQ(s.previews.size(), 1u);
    // The recording preview action builds its text from the model's reference, so "시 23:1" here
    // shows that the preview used the text set last.
    EXPECT_EQ(s.model->sermonPreviewText(), QStringLiteral("16 하나님이 세상을 이처럼 사랑하사 (시 23:1)"));
}

// At a width of 600, two buttons of 124 take 248 and do not stretch to fill it. Five of 114 take
// 570 and leave 30 over. Twenty of 42 would need 840, more than one row holds. A count of 0 still
// gives a height of 44.
TEST(BibleQuickBookLayout, WidthsAndHeights) {
    EXPECT_EQ(bibleQuickBookButtonWidth(600, 2), 124);
    EXPECT_EQ(bibleQuickBookButtonWidth(600, 20), 42);
    EXPECT_EQ(bibleQuickBookButtonWidth(600, 5), 114);
    EXPECT_EQ(bibleQuickBookAreaHeight(0), 44);
    EXPECT_EQ(bibleQuickBookAreaHeight(3), 130);
}

// The reading and hymn grids over the built-in data.
TEST(SermonAssistantView, ReadingAndHymnNumberTapsFillTheFieldAndPreviewWithTheMeasuredID) {
    test::AppModelWorld world;
    auto model = world.start();
    auto service = SermonDataService::shared();
    // The data must be prepared before the view asks the quick pick for its numbers and
    // categories. An empty result is required here, and the test stops otherwise.
    ASSERT_TRUE(service->prepareInitialData({BibleTranslation::revisedKoreanClassic}, [] { return false; }).isEmpty());
    std::vector<std::pair<SermonMaterialKind, std::optional<QUuid>>> previews;
    struct Begun {
        GUIPerformanceKind kind;
        QUuid id;
        GUIPerformanceStartBoundary boundary;
        std::optional<std::uint64_t> time;
    };
    std::vector<Begun> measured;
    SermonScreenActions actions;
    actions.quickPick = std::make_shared<SermonQuickPick>(
        *model, service, [&](SermonMaterialKind k, std::optional<QUuid> id) { previews.push_back({k, id}); });
    // Every tap is timed from its input event.
    std::uint64_t eventTime = 1000;
    // The counter is raised before it is returned, so the first reading is 1001 and the second
    // 1002. The checks below rely on this: range, tab and category taps must not read the clock,
    // or the hymn number would be stamped later than 1002.
    actions.timing.currentUserEventUptimeNanoseconds = [&] { return std::optional(++eventTime); };
    actions.timing.begin = [&](GUIPerformanceKind k, const QUuid& id, GUIPerformanceStartBoundary b, std::optional<std::uint64_t> t) {
        measured.push_back({k, id, b, t});
        return true;
    };
    // Set before the view is built, so the screen opens on the reading grid and needs no tab tap
    // first.
    model->setSermonMaterialKind(SermonMaterialKind::responsiveReading);
    SermonAssistantView view(*model, actions);
    view.resize(1100, 900);
    view.show();
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    const auto tap = [&](const QString& name) {
        auto* b = view.findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        settle();
    };
    settle();
    // The range button is named by its first number. Number 32 lies in the range that starts at
    // 31, and number 5 does not.
    tap("sermon.readingQuick.range.31");
    EXPECT_EQ(view.findChild<QuickChoiceButton*>("sermon.readingQuick.number.5"), nullptr);  // other range
    tap("sermon.readingQuick.number.32");
    EXPECT_EQ(model->responsiveReadingInput(), QStringLiteral("교독문 32번"));
    EXPECT_EQ(view.findChild<QuickChoiceButton*>("sermon.readingQuick.number.32")->property("accessibleValue").toString(),
              QStringLiteral("선택됨"));
    EXPECT_EQ(view.findChild<QuickChoiceButton*>("sermon.readingQuick.number.33")->property("accessibleValue").toString(),
              QStringLiteral("선택 안 됨"));
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(previews[0].first, SermonMaterialKind::responsiveReading);
    EXPECT_EQ(measured[0].kind, GUIPerformanceKind::responsiveReadingPreview);
    EXPECT_EQ(measured[0].boundary, GUIPerformanceStartBoundary::userEvent);
    EXPECT_EQ(measured[0].time, std::optional<std::uint64_t>(1001));
    // The measurement and the preview must carry the same ID, or a finished preview could not be
    // matched to the tap that started it. A preview without an ID fails too, since an empty
    // optional never equals a value.
    EXPECT_EQ(previews[0].second, measured[0].id);

    tap("sermon.material.hymn");
    const auto categories = actions.quickPick->hymnCategories();
    ASSERT_GE(categories.size(), 2u);
    const auto& second = categories[1];
    // Category, topic and number buttons are named by their starting number, so the names are
    // built from the loaded data and not written out here.
    tap("sermon.hymnQuick.category." + QString::number(second.start));
    ASSERT_FALSE(second.topics.empty());
    // Choosing a category selects its first topic; the hymn grid lists that topic only.
    const auto first = second.topics.front();
    EXPECT_EQ(view.findChild<QuickChoiceButton*>("sermon.hymnQuick.topic." + QString::number(first.start))->isSelected(), true);
    for (auto* b : view.findChildren<QuickChoiceButton*>())
        if (b->objectName().startsWith(QStringLiteral("sermon.hymnQuick.number.")) && !b->isHidden()) {
            const int64_t n = b->property("number").toLongLong();
            EXPECT_TRUE(n >= first.start && n <= first.end) << n;
        }
    tap("sermon.hymnQuick.number." + QString::number(first.start));
    EXPECT_EQ(model->hymnInput(), QStringLiteral("찬송가 %1장").arg(first.start));
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].first, SermonMaterialKind::hymn);
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[1].kind, GUIPerformanceKind::hymnPreview);
    EXPECT_EQ(measured[1].boundary, GUIPerformanceStartBoundary::userEvent);
    EXPECT_EQ(measured[1].time, std::optional<std::uint64_t>(1002));
    EXPECT_EQ(previews[1].second, measured[1].id);
    // Hymn buttons carry no value when not selected.
    for (auto* b : view.findChildren<QuickChoiceButton*>())
        if (b->objectName().startsWith(QStringLiteral("sermon.hymnQuick.number.")) && !b->isSelected()) {
            EXPECT_TRUE(b->property("accessibleValue").toString().isEmpty());
        }
}

// "이용 안내" of 개역한글 opens the rights holder's page through the desktop; when nothing
// can open it, the status line says so and names the address.
TEST(SermonAssistantView, TermsLinkOpensThePageOrSaysItCouldNot) {
    // Each answer gets a fresh screen, so the status and the opened list of the first run cannot
    // carry over into the second.
    for (bool takes : {true, false}) {
        ScreenWorld s;
        s.browserTakesIt = takes;
        // A known status is set first, so the successful case can show that opening the page
        // leaves it untouched.
        s.model->setStatus(QStringLiteral("준비됨"));
        s.tap("sermon.bible.termsLink");
        EXPECT_EQ(s.opened, std::vector<QUrl>{QUrl(QStringLiteral("https://www.bskorea.or.kr"))});
        EXPECT_EQ(s.model->status(), takes ? QStringLiteral("준비됨")
                                           : QStringLiteral("개역한글 이용 안내(https://www.bskorea.or.kr)를 열지 못했습니다. "
                                                            "웹 브라우저에서 직접 열어 주세요."));
    }
}

// A status from one material's action is not left standing on another material's tab; a
// tab's own status and the status of running work stay.
TEST(SermonAssistantView, AMaterialsStatusDoesNotFollowTheUserToAnotherTab) {
    ScreenWorld s;
    s.tap("sermon.material.hymn");
    s.model->setStatus(QStringLiteral("찬송가 가사를 찾았습니다."));
    // Tapping the tab that is already open is not a change of material, so its status has to
    // survive.
    s.tap("sermon.material.hymn");
    EXPECT_EQ(s.model->status(), QStringLiteral("찬송가 가사를 찾았습니다."));
    s.tap("sermon.material.bible");
    EXPECT_EQ(s.model->status(), QStringLiteral("준비됨"));

    s.model->setStatus(QStringLiteral("선택한 성경구절을 입력하는 중"));
    // Busy is set before the tab is changed; it is what separates this status from the finished
    // one above, which the same kind of tap replaced with "준비됨".
    s.model->setIsBusy(true);
    s.tap("sermon.material.responsiveReading");
    EXPECT_EQ(s.model->status(), QStringLiteral("선택한 성경구절을 입력하는 중"));
}

// Previews in a window of ordinary height: a psalm's heading and six verses are shown whole,
// without a scroll bar of their own; a whole chapter fills the column and scrolls in its own
// box, and the reference field and the insert button below it are reached by scrolling the
// column.
TEST(SermonAssistantView, APassageIsShownWholeAndAChapterScrollsInItsOwnBox) {
    ScreenWorld s;
    s.view->resize(900, 640);
    s.model->setSermonLoadingState(SermonLoadingState::ready());
    s.settle();
    auto* scroll = s.find<QScrollArea>("sermon.materialColumn");
    auto* field = s.find<QLineEdit>("sermon.bible.reference");
    auto* insert = s.find<QPushButton>("sermon.bible.insert");
    ASSERT_TRUE(scroll && field && insert);
    // The widget must lie wholly inside the visible part of the column; one cut off at an edge
    // does not count.
    const auto inView = [&](QWidget* w) {
        const QRect box(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        return w->isVisible() && scroll->viewport()->rect().contains(box);
    };
    // Looked up afresh on each poll, because there is no box before the first preview and a
    // pointer kept from earlier might not be the one now shown.
    const auto preview = [&] { return s.view->findChild<QPlainTextEdit*>(QStringLiteral("sermon.preview.text")); };

    QString psalm = QStringLiteral("[개역한글 · 시편 23편 1절 ~ 6절]");
    // A single arg call fills both places marked %1. With the heading the passage has 1 + 6 = 7
    // lines, which is the block count waited for below.
    for (int v = 1; v <= 6; ++v) psalm += QStringLiteral("\n%1. 시편 23편 %1절 본문 자리").arg(v);
    s.model->setSermonPreviewKind(SermonMaterialKind::bible);
    s.model->setSermonPreviewText(psalm);
    s.model->setSermonPreviewScrollRequest(QUuid::createUuid());
    // The box grows to the whole passage, and the column brings it into view.
    EXPECT_TRUE(test::waitUntil([&] {
        QPlainTextEdit* text = preview();
        // A scroll bar maximum of 0 means nothing is left to scroll to, so the box holds the whole
        // text. The block count makes sure it is this passage that was measured.
        return text && inView(text) && text->document()->blockCount() == 7 && text->verticalScrollBar()->maximum() == 0;
    })) << "box "
        << (preview() ? preview()->height() : -1) << ", scrolls " << (preview() ? preview()->verticalScrollBar()->maximum() : -1);

    QString chapter = QStringLiteral("[개역한글 · 요한복음 3장 1절 ~ 36절]");
    for (int v = 1; v <= 36; ++v) chapter += QStringLiteral("\n%1. 요한복음 3장 %1절 본문 자리").arg(v);
    s.model->setSermonPreviewText(chapter);
    s.model->setSermonPreviewScrollRequest(QUuid::createUuid());
    // The box no taller than the column shows, the rest of the chapter scrolled to in it.
    EXPECT_TRUE(test::waitUntil([&] {
        QPlainTextEdit* text = preview();
        // 37 is the heading and 36 verses, so the wait cannot end on the psalm still standing in
        // the box. A maximum above 0 shows that the text is longer than the box, while inView
        // keeps the box itself inside the column.
        return text && inView(text) && text->document()->blockCount() == 37 && text->verticalScrollBar()->maximum() > 0;
    })) << "box "
        << (preview() ? preview()->height() : -1) << ", viewport " << scroll->viewport()->height();
    // The form goes on below the preview.
    scroll->ensureWidgetVisible(insert);
    EXPECT_TRUE(test::waitUntil([&] { return inView(field) && inView(insert); }));
}
