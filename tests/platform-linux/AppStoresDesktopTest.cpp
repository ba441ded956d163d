// The real application over stores in trouble, as a user meets them: pipes planted where its
// files should be, a data folder on a read-only disk, a pack import killed half-way, a
// scheduled settings restore that cannot be applied, and settings that cannot be written when
// the user quits. Everything the application says is read over the accessibility bus; what it
// leaves on disk is read from its folders.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include "templates/TemplateLibraryStore.h"
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

// Runs the binary with `folder` mounted read-only for it alone (a mount namespace of its own,
// entered by a launcher that then becomes the application, keeping its pid).
void startsWithReadOnlyFolder(AppUnderTest& app, const QString& folder) {
    QStringList arguments;
    if (::geteuid() != 0) arguments << "--user"
                                    << "--map-current-user"
                                    << "--keep-caps";
    arguments << "--mount"
              << "--propagation"
              << "private"
              << "sh"
              << "-c"
              << "mount --bind \"$2\" \"$2\" && mount -o remount,ro,bind \"$2\" && exec \"$1\""
              << "read-only-launch"
              << QStringLiteral(QM_APP_BINARY) << folder;
    app.setCommand(QStringLiteral("unshare"), arguments);
}

// Whether the process sees `folder` as a read-only mount.
bool seesReadOnly(int pid, const QString& folder) {
    QFile info(QStringLiteral("/proc/%1/mountinfo").arg(pid));
    if (!info.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 5 && fields[4] == QFile::encodeName(folder) && fields[5].split(',').contains("ro")) return true;
    }
    return false;
}

TemplateFolderList storesLibrary() {
    const QUuid folder = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    const QUuid note = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000002"));
    return {{folder, QString::fromUtf8("주보 문구"), {{note, QString::fromUtf8("광고 안내"), QString::fromUtf8("다음 주 광고"), QString::fromUtf8("다음 주 광고"), {}, QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc())}}}};
}

}  // namespace

// Every file the application reads at start replaced by a pipe that nobody writes to: none of
// them holds up the start (the window appears), and SIGTERM ends the application.
TEST(AppStoresDesktop, PipesWhereItsFilesShouldBeNeitherStopTheStartNorKeepItFromEnding) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    // Each file read at start, in two starts: with the library there, and (for the legacy
    // file, read only without one) without it.
    const QStringList withLibrary{"config/Quillmere/kr.quillmere.Quillmere.plist", "config/Quillmere/HostProfile.json",
                                  "data/Quillmere/TemplateLibrary.json", "data/Quillmere/LastAIProposal.json",
                                  "data/Quillmere/VantorPacks/active.plist",
                                  "data/Quillmere/SettingsBackups/Pending.quillmeresettings"};
    const QStringList withoutLibrary{"data/Quillmere/templates.json"};
    for (const QStringList& pipes : {withLibrary, withoutLibrary}) {
        AppUnderTest app;
        for (const QString& relative : pipes) {
            const QString path = app.homePath(relative);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << relative.toStdString();
        }
        const auto appError = app.start();
        ASSERT_FALSE(appError) << appError->toStdString() << " with pipes at " << pipes.join(' ').toStdString();
        EXPECT_TRUE(app.terminate(30s)) << "SIGTERM did not end the application";
    }
}

// A data folder on a read-only disk: the templates are shown as they are, the start and the
// template screen say the storage takes no writes, and nothing offers a backup.
TEST(AppStoresDesktop, AReadOnlyDataFolderShowsTheTemplatesAndSaysWhy) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const QString data = app.homePath(QStringLiteral("data/Quillmere"));
    ASSERT_TRUE(QDir().mkpath(data));
    TemplateLibraryStore(data).save(storesLibrary());
    startsWithReadOnlyFolder(app, data);
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    ASSERT_TRUE(seesReadOnly(app.pid(), data)) << "the data folder is not read-only for the application";
    app.dismissFirstRunGuide();

    const QString said = QString::fromUtf8("템플릿 저장소에 쓸 수 없어 템플릿을 읽기 전용으로 열었습니다. 읽기 전용 저장소입니다. "
                                           "바꾼 내용은 저장되지 않으니 저장 폴더의 쓰기 권한과 남은 공간을 확인해 주세요.");
    const auto status = app.waitForStatus([&](const QString& s) { return s.startsWith(said); }, 60s);
    EXPECT_TRUE(status && status->startsWith(said)) << status.value_or(QString()).toStdString();
    EXPECT_TRUE(app.waitFor(ax::role::StaticText, QString::fromUtf8("템플릿을 저장할 수 없습니다. 읽기 전용 저장소입니다."), 20s))
        << app.dump();
    EXPECT_TRUE(app.waitFor(ax::role::Button, QString::fromUtf8("주보 문구"), 20s)) << app.dump();
    const std::string everything = app.dump();
    EXPECT_NE(everything.find("광고 안내"), std::string::npos) << everything;
    EXPECT_EQ(everything.find("템플릿 복구가 필요합니다"), std::string::npos) << everything;
    // Nothing offers a backup: the recovery buttons are not on screen.
    for (const char* button : {"백업에서 복구", "파일 다시 읽기"}) {
        const auto found = findElement(app.application(), [&](const QString& role, const QString& name) {
            return role == ax::role::Button && name == QString::fromUtf8(button);
        });
        if (!found) continue;
        const auto states = atspiCall([e = found->element](const Deadline&) { return atspi::states(e); }).value_or(std::nullopt);
        ASSERT_TRUE(states) << button;
        EXPECT_FALSE(states->showing) << button << " is offered";
    }
    screenshot(QStringLiteral("templates-read-only"));
    EXPECT_TRUE(app.terminate(30s));
}

// A pack import killed half-way (its staging folder partly written), then a start: the start
// clears what the import left, without a word, and only installations in use remain (none:
// the import never finished).
TEST(AppStoresDesktop, AnImportKilledHalfWayLeavesNothingAfterTheNextStart) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    // Killed once the import is writing: a staging folder with files, before the pack is active.
    AppUnderTest first;
    const QString packs = first.homePath(QStringLiteral("data/Quillmere/VantorPacks"));
    first.setCommand(QStringLiteral(QM_APP_BINARY), {QStringLiteral(QM_GENERATED_PACK)});
    const auto appError = first.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    QString staging;
    pumpUntil(
        [&] {
            if (QFile::exists(packs + QStringLiteral("/active.plist"))) return true;
            for (const QString& name : QDir(packs).entryList({".import-*"}, QDir::Dirs | QDir::Hidden))
                if (!QDir(packs + u'/' + name + QStringLiteral("/SermonData")).isEmpty()) staging = name;
            return !staging.isEmpty();
        },
        120s);
    first.kill();
    if (staging.isEmpty() || QFile::exists(packs + QStringLiteral("/active.plist"))) {
        // The import finished before it could be caught (a small pack on a fast disk): lay out
        // what a kill half-way leaves instead, a staging folder partly written and an old
        // installation partly removed, and no active pack.
        ASSERT_TRUE(QDir(packs).removeRecursively());
        const QString cut = packs + QStringLiteral("/.import-6F1C2A4E-0B7D-4C3A-9E52-1D8F0A6B3C71/SermonData");
        const QString old = packs + QStringLiteral("/2B9E7D10-5C4F-4A86-B1E3-7F0D6A9C4E25/HymnImages");
        ASSERT_TRUE(QDir().mkpath(cut) && QDir().mkpath(old));
        QFile part(cut + QStringLiteral("/Bible.sqlite"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly) && part.write(QByteArray(4096, 'x')) == 4096);
        part.close();
        QFile image(old + QStringLiteral("/1.png"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly) && image.write(QByteArray(512, 'p')) == 512);
        image.close();
    }
    ASSERT_FALSE(QFile::exists(packs + QStringLiteral("/active.plist")));
    ASSERT_FALSE(QDir(packs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "nothing was left to clear";

    AppUnderTest next(first.home());
    const auto nextError = next.start();
    ASSERT_FALSE(nextError) << nextError->toStdString();
    const bool cleared = pumpUntil([&] { return QDir(packs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(); }, 60s);
    EXPECT_TRUE(cleared) << QDir(packs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
    EXPECT_TRUE(next.terminate(30s));
}

// A restore scheduled in the last run that cannot be applied: the main window says so at that
// start, the file goes aside, and the next start neither tries it again nor says anything.
TEST(AppStoresDesktop, AFailedScheduledRestoreIsToldOnceInTheMainWindow) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest first;
    const QString backups = first.homePath(QStringLiteral("data/Quillmere/SettingsBackups"));
    ASSERT_TRUE(QDir().mkpath(backups));
    {
        QFile pending(backups + QStringLiteral("/Pending.quillmeresettings"));
        ASSERT_TRUE(pending.open(QIODevice::WriteOnly));
        pending.write("not a settings file");
    }
    const auto appError = first.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    first.dismissFirstRunGuide();
    const QString failed = QString::fromUtf8("설정 복원을 완료하지 못했습니다. 설정 파일을 속성 목록(plist)으로 읽거나 "
                                             "쓰지 못했습니다. 예약한 파일은 다시 적용하지 않도록 ");
    const auto status = first.waitForStatus([&](const QString& s) { return s.contains(failed); }, 60s);
    EXPECT_TRUE(status && status->contains(failed)) << status.value_or(QString()).toStdString();
    EXPECT_FALSE(QFile::exists(backups + QStringLiteral("/Pending.quillmeresettings")));
    const QStringList aside = QDir(backups).entryList({"NotApplied-*.quillmeresettings"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(status && status->contains(backups + u'/' + aside.front())) << status.value_or(QString()).toStdString();
    EXPECT_TRUE(first.terminate(30s));

    AppUnderTest next(first.home());
    const auto nextError = next.start();
    ASSERT_FALSE(nextError) << nextError->toStdString();
    // The first load over, the status line is the application's own.
    ASSERT_TRUE(next.waitFor(ax::role::Button, QString::fromUtf8("선택 영역 저장"), 60s)) << next.dump();
    const auto later = next.waitForStatus([](const QString& s) { return s == QString::fromUtf8("준비됨"); }, 60s);
    EXPECT_EQ(later.value_or(QString()), QString::fromUtf8("준비됨"));
    EXPECT_EQ(QDir(backups).entryList({"NotApplied-*.quillmeresettings"}, QDir::Files), aside);
    EXPECT_TRUE(next.terminate(30s));
}

// Settings that cannot be written (the settings folder on a read-only disk): quitting asks
// first, naming what would be lost and why; "취소" keeps the application running, "저장하지
// 않고 종료" ends it.
TEST(AppStoresDesktop, QuittingWithUnsavedSettingsAsksFirst) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const QString config = app.homePath(QStringLiteral("config/Quillmere"));
    ASSERT_TRUE(QDir().mkpath(config));
    startsWithReadOnlyFolder(app, config);
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    ASSERT_TRUE(seesReadOnly(app.pid(), config)) << "the settings folder is not read-only for the application";
    app.dismissFirstRunGuide();  // a setting of its own: the guide is done

    // Ctrl+Q in its window, as the user quits.
    X11RunningApps desktop;
    const auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    const auto quit = [&] {
        return pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s) &&
               keyboard->postKey(XK_q, {.control = true});
    };
    ASSERT_TRUE(quit()) << app.dump();
    ASSERT_TRUE(app.waitFor(ax::role::StaticText, QString::fromUtf8("저장하지 못한 설정이 있습니다"), 30s)) << app.dump();
    const std::string asked = app.dump();
    EXPECT_NE(asked.find("첫 실행 안내"), std::string::npos) << asked;
    EXPECT_NE(asked.find("읽기 전용 저장소입니다."), std::string::npos) << asked;
    screenshot(QStringLiteral("quit-unsaved-settings"));
    ASSERT_TRUE(app.press(QString::fromUtf8("취소")));
    // Still running, its window still there, and the question gone: a button of the cancelled
    // question found after the next Ctrl+Q would be pressed in vain, as it closes.
    ASSERT_TRUE(app.waitFor(ax::role::Button, QString::fromUtf8("선택 영역 저장"), 30s)) << app.dump();
    ASSERT_TRUE(pumpUntil([&] { return !app.waitFor(ax::role::Button, QString::fromUtf8("저장하지 않고 종료"), 0ms); }, 30s))
        << app.dump();

    // A key typed while the window manager hands the focus back can go astray: typed again
    // until the question shows.
    bool askedAgain = false;
    for (int attempt = 0; attempt < 3 && !askedAgain; ++attempt) {
        ASSERT_TRUE(quit()) << app.dump();
        askedAgain = bool(app.waitFor(ax::role::Button, QString::fromUtf8("저장하지 않고 종료"), 20s));
    }
    ASSERT_TRUE(askedAgain) << app.dump();
    ASSERT_TRUE(app.press(QString::fromUtf8("저장하지 않고 종료"), 30s)) << app.dump();
    EXPECT_TRUE(app.ended(30s)) << "the application did not quit";
}
