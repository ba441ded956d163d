#include "platform/UserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    // No temporary files are left beside the domain.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"kr.test.app.plist"});
}

TEST_F(FileUserDefaultsTest, EverySetSignalsAndWritesThroughEvenWhenUnchanged) {
    auto d = openFileUserDefaults("kr.test.app", folder());
    KeySpy spy(d.get());
    d->set("size", PlistValue(17));
    QFile::remove(file("kr.test.app"));   // the unchanged set must write the file again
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
    QFile blocker(folder());   // a file where the folder should be: every write fails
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
    QDir().mkpath(folder());
    QFile f(file("kr.test.app"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a property list");
    f.close();
    auto d = openFileUserDefaults("kr.test.app", folder());
    EXPECT_TRUE(d->dictionary().empty());
    d->set("k", PlistValue(1));
    QFile aside(file("kr.test.app") + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("not a property list"));
}

TEST_F(FileUserDefaultsTest, FailedWriteKeepsTheValueAndFlushWritesItLater) {
    QFile blocker(folder());   // a file where the folder should be: every write fails
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto d = openFileUserDefaults("kr.test.app", folder());
    KeySpy spy(d.get());
    d->set("k", PlistValue("v"));
    EXPECT_EQ(d->stringValue("k"), QString("v"));
    EXPECT_EQ(spy.keys, QStringList{"k"});

    ASSERT_TRUE(QFile::remove(folder()));
    d->flush();
    EXPECT_EQ(openFileUserDefaults("kr.test.app", folder())->stringValue("k"), QString("v"));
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
    EXPECT_EQ(d->realValue("int"), 3.0);          // an integer is a number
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
