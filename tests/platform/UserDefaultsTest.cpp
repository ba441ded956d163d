#include "platform/UserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

#include "FileStepFaults.h"

using namespace qm;
using plist::PlistValue;

namespace {

int modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_mode & 07777;
}

// Records the keys of valueChanged in order.
struct KeySpy {
    explicit KeySpy(UserDefaults* d) {
        QObject::connect(d, &UserDefaults::valueChanged, [this](const QString& k) { keys << k; });
    }
    QStringList keys;
};

// Values that must survive a write and a fresh read unchanged.
std::vector<std::pair<QString, PlistValue>> sampleValues() {
    return {
        {"flag", PlistValue(true)},
        {"negative", PlistValue(int64_t(-42))},
        {"min", PlistValue(std::numeric_limits<int64_t>::min())},
        {"real", PlistValue(2.5)},
        {"korean", PlistValue(QStringLiteral("설교 본문 ✝"))},
        {"bytes", PlistValue::data(QByteArray("\x00\x01\xff", 3))},
        {"when", PlistValue::date(QDateTime(QDate(2026, 12, 16), QTime(3, 55, 5), Qt::UTC))},
        {"nested", PlistValue::array({PlistValue("a"),
                                      PlistValue::dictionary({{"inner", PlistValue::array({PlistValue(1), PlistValue(false)})}}),
                                      PlistValue::array()})},
        {"dict.with.dots", PlistValue::dictionary({{"k", PlistValue(int64_t(-1))}})},
    };
}

class FileUserDefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/Quillmere"; }
    QString file(const QString& domain) const { return folder() + "/" + domain + ".plist"; }
};

}  // namespace

TEST_F(FileUserDefaultsTest, SecondInstanceReadsBackEveryKindOfValue) {
    {
        auto first = openFileUserDefaults("kr.test.app", folder());
        for (const auto& [key, value] : sampleValues()) first->set(key, value);
    }
    auto second = openFileUserDefaults("kr.test.app", folder());
    for (const auto& [key, value] : sampleValues()) {
        const auto read = second->value(key);
        ASSERT_TRUE(read.has_value()) << key.toStdString();
        EXPECT_TRUE(*read == value) << key.toStdString();
    }
    EXPECT_EQ(second->integerValue("negative"), -42);
    EXPECT_EQ(second->dateValue("when"), QDateTime(QDate(2026, 12, 16), QTime(3, 55, 5), Qt::UTC));
    EXPECT_EQ(second->dictionary().size(), sampleValues().size());
}

TEST_F(FileUserDefaultsTest, FolderAndFileArePrivate) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    d->set("prompt", PlistValue("secret-ish text"));
    EXPECT_EQ(modeOf(folder()), 0700);
    EXPECT_EQ(modeOf(file("kr.test.app")), 0600);
    // No temporary files are left beside the domain and its writers' lock.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"kr.test.app.plist", "kr.test.app.plist.lock"}));
    EXPECT_EQ(modeOf(file("kr.test.app") + ".lock"), 0600);
}

TEST_F(FileUserDefaultsTest, EverySetSignalsAndWritesThroughEvenWhenUnchanged) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    KeySpy spy(d.get());
    d->set("size", PlistValue(17));
    QFile::remove(file("kr.test.app"));  // the unchanged set must write the file again
    d->set("size", PlistValue(17));
    EXPECT_EQ(spy.keys, (QStringList{"size", "size"}));
    EXPECT_TRUE(QFileInfo::exists(file("kr.test.app")));
    EXPECT_EQ(openFileUserDefaults("kr.test.app", folder())->integerValue("size"), 17);
}

// The inode changes with every atomic write (a new file is renamed into place).
static ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Setting the value the file already holds signals but leaves that file as it is; a file
// changed by anyone else since, or a write that failed, is written again.
TEST_F(FileUserDefaultsTest, UnchangedSetSignalsWithoutRewritingTheFileItLastWrote) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    KeySpy spy(d.get());
    d->set("size", PlistValue(17));
    const ino_t written = inodeOf(file("kr.test.app"));
    d->set("size", PlistValue(17));
    EXPECT_EQ(inodeOf(file("kr.test.app")), written);
    d->set("size", PlistValue(18));
    EXPECT_NE(inodeOf(file("kr.test.app")), written);

    // Another writer puts 3 there; the store still holds 18, and setting 18 writes it back.
    openFileUserDefaults("kr.test.app", folder())->set("size", PlistValue(3));
    d->set("size", PlistValue(18));
    EXPECT_EQ(openFileUserDefaults("kr.test.app", folder())->integerValue("size"), 18);

    // A fresh store over the file it read: unchanged values are not written.
    auto reopened = openFileUserDefaults("kr.test.app", folder());
    const ino_t read = inodeOf(file("kr.test.app"));
    reopened->set("size", PlistValue(18));
    EXPECT_EQ(inodeOf(file("kr.test.app")), read);
    EXPECT_EQ(spy.keys, (QStringList{"size", "size", "size", "size"}));
}

TEST_F(FileUserDefaultsTest, UnchangedSetAfterAFailedWriteWritesAgain) {
    QFile blocker(folder());  // a file where the folder should be: every write fails
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto d = openFileUserDefaults("kr.test.app", folder());
    d->set("k", PlistValue("v"));
    ASSERT_TRUE(QFile::remove(folder()));
    d->set("k", PlistValue("v"));
    EXPECT_EQ(openFileUserDefaults("kr.test.app", folder())->stringValue("k"), QString("v"));
}

TEST_F(FileUserDefaultsTest, RemoveSignalsAndPersists) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    d->set("a", PlistValue(1));
    d->set("b", PlistValue(2));
    KeySpy spy(d.get());
    d->remove("a");
    EXPECT_EQ(spy.keys, QStringList{"a"});
    auto again = openFileUserDefaults("kr.test.app", folder());
    EXPECT_FALSE(again->contains("a"));
    EXPECT_EQ(again->integerValue("b"), 2);
}

TEST_F(FileUserDefaultsTest, ReplaceDomainSignalsChangedAndRemovedKeysOnly) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    d->set("same", PlistValue("x"));
    d->set("changed", PlistValue(1));
    d->set("gone", PlistValue(true));
    KeySpy spy(d.get());
    d->replaceDomain({{"same", PlistValue("x")}, {"changed", PlistValue(2)}, {"added", PlistValue(2.0)}});
    EXPECT_EQ(spy.keys, (QStringList{"added", "changed", "gone"}));
    auto again = openFileUserDefaults("kr.test.app", folder());
    EXPECT_EQ(again->dictionary(), d->dictionary());
    EXPECT_FALSE(again->contains("gone"));
}

TEST_F(FileUserDefaultsTest, RemoveDomainDeletesFileAndSignalsEveryKey) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    d->set("a", PlistValue(1));
    d->set("b", PlistValue(2));
    KeySpy spy(d.get());
    d->removeDomain();
    EXPECT_EQ(spy.keys, (QStringList{"a", "b"}));
    EXPECT_FALSE(QFileInfo::exists(file("kr.test.app")));
    EXPECT_TRUE(d->dictionary().empty());
}

TEST_F(FileUserDefaultsTest, DomainsAreSeparateFiles) {
    auto a = openFileUserDefaults("kr.test.a", folder());
    auto b = openFileUserDefaults("kr.test.b", folder());
    a->set("k", PlistValue(1));
    EXPECT_FALSE(b->contains("k"));
    EXPECT_FALSE(openFileUserDefaults("kr.test.b", folder())->contains("k"));
}

TEST_F(FileUserDefaultsTest, UnreadableFileIsKeptAsideNotOverwritten) {
    // Two damages in a row: each damaged file is kept under a name of its own.
    for (const QByteArray& damage : {QByteArray("not a property list"), QByteArray("<plist><dict><key>k</key>")}) {
        QDir().mkpath(folder());
        QFile f(file("kr.test.app"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damage);
        f.close();
        auto d = openFileUserDefaults("kr.test.app", folder());
        EXPECT_TRUE(d->dictionary().empty());
        const auto problems = d->takeProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, UserDefaults::Problem::Kind::damagedFileKept);
        d->set("k", PlistValue(1));
        EXPECT_TRUE(d->takeProblems().empty());
        EXPECT_EQ(openFileUserDefaults("kr.test.app", folder())->integerValue("k"), 1);
        // The message names the kept file, and the file holds the damaged bytes.
        const QString prefix = QStringLiteral("설정 파일이 손상되어 기본 설정으로 시작했습니다. 손상된 파일은 ");
        ASSERT_TRUE(problems[0].text.startsWith(prefix)) << problems[0].text.toStdString();
        const QString kept = problems[0].text.mid(prefix.size()).chopped(QStringLiteral("에 보관했습니다.").size());
        EXPECT_EQ(problems[0].text, prefix + kept + QStringLiteral("에 보관했습니다."));
        EXPECT_TRUE(kept.startsWith(file("kr.test.app") + ".damaged-")) << kept.toStdString();
        QFile aside(kept);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damage);
    }
    EXPECT_EQ(QDir(folder()).entryList({"kr.test.app.plist.damaged-*"}, QDir::Files).size(), 2);
}

TEST_F(FileUserDefaultsTest, FailedWriteKeepsTheValueAndFlushWritesItLater) {
    QFile blocker(folder());  // a file where the folder should be: every write fails
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto d = openFileUserDefaults("kr.test.app", folder());
    KeySpy spy(d.get());
    int reported = 0;
    QObject::connect(d.get(), &UserDefaults::problemReported, [&] { ++reported; });
    d->set("k", PlistValue("v"));
    d->set("k2", PlistValue("w"));  // the same failure is said once
    EXPECT_EQ(d->stringValue("k"), QString("v"));
    EXPECT_EQ(spy.keys, (QStringList{"k", "k2"}));
    EXPECT_EQ(reported, 1);
    const auto problems = d->takeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, UserDefaults::Problem::Kind::writeFailed);
    EXPECT_EQ(problems[0].text, QStringLiteral("설정을 저장하지 못했습니다. 파일이나 폴더를 찾지 못했습니다. "
                                               "설정 폴더의 쓰기 권한과 남은 공간을 확인해 주세요. 저장하지 못한 설정은 종료할 때 알려 드립니다."));

    ASSERT_TRUE(QFile::remove(folder()));
    d->flush();
    EXPECT_EQ(openFileUserDefaults("kr.test.app", folder())->stringValue("k"), QString("v"));
}

// What could not be written is known until a write takes it: the keys and why.
TEST_F(FileUserDefaultsTest, UnsavedChangesAreKnownUntilAWriteTakesThem) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    d->set("kept", PlistValue("저장됨"));
    EXPECT_TRUE(d->unsaved().keys.isEmpty());
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    QFile blocker(folder());  // a file where the folder should be: every write fails
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    d->set("sermonDefaultFontSize", PlistValue(14.0));
    d->remove("kept");
    const UserDefaults::Unsaved unsaved = d->unsaved();
    EXPECT_EQ(unsaved.keys, (QStringList{"kept", "sermonDefaultFontSize"}));
    EXPECT_EQ(unsaved.reason, QStringLiteral("파일이나 폴더를 찾지 못했습니다."));
    EXPECT_FALSE(d->flush());
    EXPECT_EQ(d->unsaved().keys.size(), 2);

    ASSERT_TRUE(QFile::remove(folder()));
    EXPECT_TRUE(d->flush());
    EXPECT_TRUE(d->unsaved().keys.isEmpty());
    EXPECT_EQ(d->unsaved().reason, QString());
}

// Two running copies of the application over one settings file: each writes under the
// lock and takes in what the other wrote, so neither copy's changes are lost.
TEST_F(FileUserDefaultsTest, TwoStoresOverOneFileLoseNothing) {
    auto seed = openFileUserDefaults("kr.test.app", folder());
    seed->set("shared", PlistValue("처음"));
    seed->set("gone", PlistValue(1));
    auto a = openFileUserDefaults("kr.test.app", folder());
    auto b = openFileUserDefaults("kr.test.app", folder());
    KeySpy spyB(b.get());
    a->set("fromA", PlistValue("가"));
    a->remove("gone");
    b->set("fromB", PlistValue("나"));
    // b took in a's write and said so for each key it changed.
    EXPECT_EQ(b->stringValue("fromA"), QString("가"));
    EXPECT_FALSE(b->contains("gone"));
    EXPECT_EQ(spyB.keys, (QStringList{"fromB", "fromA", "gone"}));
    a->set("shared", PlistValue("둘째"));
    const auto read = openFileUserDefaults("kr.test.app", folder())->dictionary();
    EXPECT_EQ(read, (UserDefaults::Domain{{"fromA", PlistValue("가")},
                                          {"fromB", PlistValue("나")},
                                          {"shared", PlistValue("둘째")}}));
}

// The same with both writing at once from two threads (flock is per open file, so the two
// stores exclude each other as two processes would).
TEST_F(FileUserDefaultsTest, TwoStoresWritingAtOnceLoseNothing) {
    auto a = openFileUserDefaults("kr.test.app", folder());
    auto b = openFileUserDefaults("kr.test.app", folder());
    auto write = [](UserDefaults* d, const QString& prefix) {
        for (int i = 0; i < 60; ++i) d->set(prefix + QString::number(i), PlistValue(int64_t(i)));
    };
    std::thread first(write, a.get(), QStringLiteral("a"));
    std::thread second(write, b.get(), QStringLiteral("b"));
    first.join();
    second.join();
    const auto read = openFileUserDefaults("kr.test.app", folder())->dictionary();
    EXPECT_EQ(read.size(), 120u);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(read.count("a" + QString::number(i)), 1u) << i;
        EXPECT_EQ(read.count("b" + QString::number(i)), 1u) << i;
    }
}

// A write broken at each of its file steps leaves the previous file whole and readable;
// the change stays in memory and the next write stores it.
TEST_F(FileUserDefaultsTest, AWriteFailingAtEachStepLosesNothing) {
    const int steps = test::FileStepFaults::count([&] {
        auto d = openFileUserDefaults("kr.test.count", folder());
        d->set("k", PlistValue(1));
    });
    ASSERT_GE(steps, 3);
    for (int failAt = 1; failAt <= steps; ++failAt) {
        QDir(folder()).removeRecursively();
        auto d = openFileUserDefaults("kr.test.app", folder());
        d->set("kept", PlistValue("앞의 값"));
        test::FileStepFaults::arm(failAt);
        d->set("new", PlistValue("새 값"));
        test::FileStepFaults::disarm();
        const auto problems = d->takeProblems();
        ASSERT_EQ(problems.size(), 1u) << failAt;
        EXPECT_EQ(problems[0].text, QStringLiteral("설정을 저장하지 못했습니다. 저장 장치에서 입출력 오류가 났습니다. "
                                                   "설정 폴더의 쓰기 권한과 남은 공간을 확인해 주세요. 저장하지 못한 설정은 종료할 때 알려 드립니다."))
            << failAt;
        // On disk: the previous domain whole, or (a failed sync after the rename) the new one.
        const UserDefaults::Domain before{{"kept", PlistValue("앞의 값")}};
        const UserDefaults::Domain after{{"kept", PlistValue("앞의 값")}, {"new", PlistValue("새 값")}};
        const auto onDisk = openFileUserDefaults("kr.test.app", folder())->dictionary();
        EXPECT_TRUE(onDisk == before || onDisk == after) << failAt;
        EXPECT_TRUE(d->flush()) << failAt;
        EXPECT_EQ(openFileUserDefaults("kr.test.app", folder())->dictionary(), after) << failAt;
        EXPECT_EQ(QDir(folder()).entryList({".*tmp*"}, QDir::Files | QDir::Hidden), QStringList()) << failAt;
    }
}

TEST(UserDefaultsDomainName, RejectsNamesThatAreNotPlainFileNames) {
    for (const char* name : {"", ".", "..", "../escape", "a/b"})
        EXPECT_THROW(openFileUserDefaults(QString::fromUtf8(name), QDir::tempPath()), std::invalid_argument) << name;
}

TEST(UserDefaultsDefaultFolder, FollowsXdgConfigHome) {
    EXPECT_EQ(defaultUserDefaultsFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quillmere");
}

TEST(UserDefaultsTypedReads, NeverConvertBetweenTypes) {
    auto d = makeMemoryUserDefaults();
    d->set("int", PlistValue(3));
    d->set("real", PlistValue(1.5));
    d->set("str", PlistValue("3"));
    d->set("bool", PlistValue(true));
    d->set("strings", PlistValue::array({PlistValue("a"), PlistValue("b")}));
    d->set("mixed", PlistValue::array({PlistValue("a"), PlistValue(1)}));

    EXPECT_EQ(d->integerValue("int"), 3);
    EXPECT_EQ(d->realValue("int"), 3.0);  // an integer is a number
    EXPECT_EQ(d->realValue("real"), 1.5);
    EXPECT_EQ(d->integerValue("real"), std::nullopt);
    EXPECT_EQ(d->integerValue("str"), std::nullopt);
    EXPECT_EQ(d->boolValue("int"), std::nullopt);
    EXPECT_EQ(d->integerValue("bool"), std::nullopt);
    EXPECT_EQ(d->stringValue("str"), QString("3"));
    EXPECT_EQ(d->stringArrayValue("strings"), (QStringList{"a", "b"}));
    EXPECT_EQ(d->stringArrayValue("mixed"), std::nullopt);
    EXPECT_EQ(d->stringValue("missing"), std::nullopt);
    EXPECT_EQ(d->dataValue("str"), std::nullopt);
}

TEST(MemoryUserDefaults, SignalsLikeTheFileStore) {
    auto d = makeMemoryUserDefaults("kr.test.memory");
    EXPECT_EQ(d->domainName(), "kr.test.memory");
    KeySpy spy(d.get());
    d->set("k", PlistValue(1));
    d->set("k", PlistValue(1));
    d->replaceDomain({{"k", PlistValue(1)}, {"n", PlistValue(2)}});
    d->removeDomain();
    EXPECT_EQ(spy.keys, (QStringList{"k", "k", "n", "k", "n"}));
    EXPECT_TRUE(d->dictionary().empty());
}

// Copies left by saves cut short in an earlier run are removed when the store opens; a
// temporary of this run (another writer's, mid-write) is left alone.
TEST_F(FileUserDefaultsTest, TemporariesOfInterruptedSavesAreRemovedAtTheNextStart) {
    QDir().mkpath(folder());
    const QString old1 = folder() + "/.kr.test.app.plist.tmp-a1b2c3";
    const QString old2 = folder() + "/.kr.test.app.plist.tmp-Zz9Yy8";
    const QString current = folder() + "/.kr.test.app.plist.tmp-q0w9e8";
    const QString otherDomain = folder() + "/.kr.test.other.plist.tmp-a1b2c3";
    for (const QString& path : {old1, old2, current, otherDomain}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<plist>cut short");
    }
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
    for (const QString& path : {old1, old2, otherDomain})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), lastYear, 0), 0);
    // A link named like a temporary is never followed or removed.
    const QString target = dir.path() + "/elsewhere";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString link = folder() + "/.kr.test.app.plist.tmp-l1n2k3";
    ASSERT_TRUE(QFile::link(target, link));

    auto d = openFileUserDefaults("kr.test.app", folder());
    EXPECT_FALSE(QFileInfo::exists(old1));
    EXPECT_FALSE(QFileInfo::exists(old2));
    EXPECT_TRUE(QFileInfo::exists(current));
    EXPECT_TRUE(QFileInfo::exists(otherDomain));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}
