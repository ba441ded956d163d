// What a pastor checks before inserting, in the real quillmere at its default size: a psalm's
// heading and six verses shown whole in the preview (every line's last character inside the
// box, nothing to scroll), the hymn's lyrics and score each 340 points high with their copy
// buttons in their title rows; and the settings as a sheet of the main window, which keeps the
// window's keyboard shortcuts from reaching the window behind it.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "GeneratedPack.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <atspi/atspi.h>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// X keysyms (the Xlib headers stay out of this file's batch).
constexpr unsigned long kDigitOne = 0x31;
constexpr unsigned long kEscapeKey = 0xff1b;

std::optional<QRect> screenRectOf(const AtspiElement& e) {
    return atspiCall([e](const Deadline&) { return atspi::extents(e); }).value_or(std::nullopt);
}

// Each line of a text element with the screen rectangle of its last character.
struct Line {
    QString text;
    QRect lastCharacter;
};

std::vector<Line> linesOf(const AtspiElement& e) {
    return atspiCall([e](const Deadline&) {
               std::vector<Line> lines;
               AtspiText* text = atspi_accessible_get_text_iface(e.get());
               if (!text) return lines;
               gchar* all = atspi_text_get_text(text, 0, -1, nullptr);
               const QString content = QString::fromUtf8(all ? all : "");
               g_free(all);
               int offset = 0;  // in characters, as AT-SPI counts them
               for (const QString& line : content.split(u'\n')) {
                   const int length = int(line.toUcs4().size());
                   Line l{line, {}};
                   if (length > 0) {
                       AtspiRect* r = atspi_text_get_character_extents(text, offset + length - 1, ATSPI_COORD_TYPE_SCREEN, nullptr);
                       if (r) l.lastCharacter = QRect(r->x, r->y, r->width, r->height);
                       g_free(r);
                   }
                   lines.push_back(l);
                   offset += length + 1;
               }
               g_object_unref(text);
               return lines;
           })
        .value_or(std::vector<Line>{});
}

// Same row: the two rectangles overlap vertically.
bool sameRow(const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); }

}  // namespace

TEST(PreviewDesktop, APsalmIsShownWholeAndTheHymnBoxesAreFullHeight) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto packError = installGeneratedPack(app);
    ASSERT_FALSE(packError) << packError->toStdString();
    const auto error = app.start();
    ASSERT_FALSE(error) << error->toStdString();
    app.dismissFirstRunGuide();
    ASSERT_TRUE(app.press(u(u8"예배 준비 도우미"))) << app.dump();
    ASSERT_TRUE(app.waitFor(ax::role::TextField, u(u8"성경구절"), 60s)) << app.dump();

    ASSERT_TRUE(app.setText(u(u8"성경구절"), u(u8"시 23:1-6")));
    ASSERT_TRUE(app.press(u(u8"미리보기")));
    // The preview box is named by the passage it shows.
    std::optional<FoundElement> box;
    ASSERT_TRUE(pumpUntil([&] {
        box = qm::test::findElement(app.application(), [](const QString& role, const QString& name) {
            return role == ax::role::TextArea && name.startsWith(QLatin1Char('[')) && name.contains(u(u8"시편 23"));
        });
        return box.has_value();
    },
                          30s))
        << app.dump();
    std::vector<Line> lines;
    std::optional<QRect> shown;
    // Laid out once the box keeps its size and the column has scrolled to it.
    ASSERT_TRUE(pumpUntil([&] {
        const auto before = screenRectOf(box->element);
        lines = linesOf(box->element);
        shown = screenRectOf(box->element);
        return shown && before == shown && lines.size() >= 7 && !lines.back().lastCharacter.isEmpty();
    },
                          20s))
        << "lines: " << lines.size();
    // The heading and the six verses (the pack's text joins two of them and adds its note).
    ASSERT_GE(lines.size(), 7u);
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_TRUE(shown->contains(line.lastCharacter)) << "box " << shown->y() << "+" << shown->height() << ", character at "
                                                         << line.lastCharacter.y();
    }
    screenshot(QStringLiteral("preview-psalm-23"));

    ASSERT_TRUE(app.press(u(u8"찬송가")));
    ASSERT_TRUE(app.setText(u(u8"찬송가"), QStringLiteral("1")));
    ASSERT_TRUE(app.press(u(u8"검색")));
    const auto lyrics = app.waitFor(ax::role::TextArea, u(u8"찬송가 가사"), 30s);
    ASSERT_TRUE(lyrics) << app.dump();
    // The score's area, whatever role the toolkit gives a drawn picture.
    std::optional<FoundElement> score;
    pumpUntil([&] {
        score = qm::test::findElement(app.application(), [](const QString& role, const QString& name) {
            return role != ax::role::StaticText && name == u(u8"찬송가 사진");  // not its caption
        });
        return score.has_value();
    },
              10s);
    ASSERT_TRUE(score) << app.dump();
    const auto lyricsCopy = app.waitFor(ax::role::Button, u(u8"가사 복사"), 10s);
    const auto scoreCopy = app.waitFor(ax::role::Button, u(u8"사진 복사"), 10s);
    const auto lyricsTitle = app.waitFor(ax::role::StaticText, u(u8"가사"), 10s);
    const auto scoreTitle = app.waitFor(ax::role::StaticText, u(u8"사진"), 10s);
    ASSERT_TRUE(lyricsCopy && scoreCopy && lyricsTitle && scoreTitle) << app.dump();
    const auto lyricsBox = screenRectOf(lyrics->element), scoreBox = screenRectOf(score->element);
    ASSERT_TRUE(lyricsBox && scoreBox);
    EXPECT_EQ(lyricsBox->height(), 340);
    EXPECT_EQ(scoreBox->height(), 340);
    EXPECT_TRUE(sameRow(*screenRectOf(lyricsCopy->element), *screenRectOf(lyricsTitle->element)));
    EXPECT_TRUE(sameRow(*screenRectOf(scoreCopy->element), *screenRectOf(scoreTitle->element)));
    EXPECT_LT(screenRectOf(lyricsCopy->element)->bottom(), lyricsBox->top());
    screenshot(QStringLiteral("preview-hymn-1"));
}

// Ctrl+1 while the settings are open goes to the settings sheet, not to the window behind it.
TEST(SheetDesktop, TheSettingsHoldTheWindowsShortcuts) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto error = app.start();
    ASSERT_FALSE(error) << error->toStdString();
    app.dismissFirstRunGuide();
    const auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    ASSERT_TRUE(app.press(u(u8"수정 도구"))) << app.dump();
    const auto tools = app.waitFor(ax::role::Button, u(u8"수정 도구"), 10s);
    const auto templates = app.waitFor(ax::role::Button, u(u8"템플릿"), 10s);
    ASSERT_TRUE(tools && templates);
    ASSERT_TRUE(pumpUntil([&] { return isChecked(tools->element); }, 10s));
    // The window's own shortcut works while nothing covers it.
    ASSERT_TRUE(keyboard->postKey(kDigitOne, {true, false, false}));
    ASSERT_TRUE(pumpUntil([&] { return isChecked(templates->element); }, 10s)) << "Ctrl+1 did not reach the window";
    ASSERT_TRUE(app.press(u(u8"수정 도구")));
    ASSERT_TRUE(pumpUntil([&] { return isChecked(tools->element); }, 10s));

    const auto desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    std::optional<X11Desktop::Window> mainWindow;
    ASSERT_TRUE(pumpUntil([&] {
        mainWindow = desktop->activeWindow();
        return mainWindow && desktop->windowPid(*mainWindow) == app.pid();
    },
                          10s))
        << "the main window does not have the keyboard";

    ASSERT_TRUE(app.press(u(u8"설정")));
    // Keys go where the window manager gives the keyboard: the sheet showing is not enough.
    ASSERT_TRUE(pumpUntil([&] {
        const auto active = desktop->activeWindow();
        return windowsOf(app.application()) == 2 && active && *active != *mainWindow &&
               desktop->windowPid(*active) == app.pid();
    },
                          20s))
        << "the settings did not take the keyboard";
    ASSERT_TRUE(keyboard->postKey(kDigitOne, {true, false, false}));
    // Escape after it closes the sheet: once it has, the Ctrl+1 before it was handled too.
    ASSERT_TRUE(keyboard->postKey(kEscapeKey, {}));
    ASSERT_TRUE(pumpUntil([&] { return windowsOf(app.application()) == 1; }, 20s)) << "Escape did not close the settings";
    EXPECT_TRUE(isChecked(tools->element));
    EXPECT_FALSE(isChecked(templates->element));
}
