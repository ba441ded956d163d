// Two processes add 200 bookmarks each, with ids of their own, through their own stores on
// one library file; each reloads and retries when the other wrote in between. Nothing is lost.
#include "doctrine/ScrivelDoctrineLibraryCoordinator.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;

TEST(DoctrineLibraryStress, TwoProcessesAddingBookmarksKeepAllFourHundred) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/UserLibrary.json");
    QProcess first, second;
    // The writer program gets the file, a prefix for its ids and the number of bookmarks to add.
    // Different prefixes keep the two from ever adding the same id.
    first.start(QStringLiteral(QM_DOCTRINE_LIBRARY_WRITER), {path, QStringLiteral("first"), QStringLiteral("200")});
    second.start(QStringLiteral(QM_DOCTRINE_LIBRARY_WRITER), {path, QStringLiteral("second"), QStringLiteral("200")});
    // Each wait allows 240 seconds, as retries grow when both write at once.
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto envelope = ScrivelDoctrineLibraryCoordinator::decode(file.readAll());
    QSet<QString> ids;
    for (const auto& b : envelope.state.bookmarks) ids.insert(b.id.rawValue());
    // The list and the set are both checked: 400 entries with 400 distinct ids rules out a repeat
    // standing in for a lost bookmark.
    EXPECT_EQ(envelope.state.bookmarks.size(), 400u);
    EXPECT_EQ(ids.size(), 400);
    for (int n = 0; n < 200; ++n) {
        EXPECT_TRUE(ids.contains(QStringLiteral("first-") + QString::number(n))) << n;
        EXPECT_TRUE(ids.contains(QStringLiteral("second-") + QString::number(n))) << n;
    }
    QFile backup(path + QStringLiteral(".backup"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The backup is the file from before the last save, and each save adds one bookmark: 400 - 1 =
    // 399.
    EXPECT_EQ(ScrivelDoctrineLibraryCoordinator::decode(backup.readAll()).state.bookmarks.size(), 399u);
}
