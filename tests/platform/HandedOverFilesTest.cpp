// What the running instance takes from a later start's hand-over, and where the lock of a
// run's files lies.
#include "platform/HandedOverFiles.h"
#include "platform/SessionInstance.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace qm;

TEST(HandedOverFiles, OnlyAbsoluteLocalFilesAreTaken) {
    // Only the first and last entries pass. Those between fail for a web scheme, a relative path,
    // a query, a fragment, a broken percent escape and an empty string. One bad entry does not
    // spoil the others.
    const QStringList entries{
        QStringLiteral("file:///home/pastor/%EC%9E%90%EB%A3%8C.quillmerepack"),
        QStringLiteral("https://example.org/pack.quillmerepack"),
        QStringLiteral("file:relative.quillmerepack"),
        QStringLiteral("file:///tmp/a.quillmerepack?x=1"),
        QStringLiteral("file:///tmp/b.quillmerepack#part"),
        QStringLiteral("file:///tmp/bad%zz.quillmerepack"),
        QString(),
        QStringLiteral("file:///tmp/with%20space.quillmerepack"),
    };
    const QList<QUrl> files = decodeHandedOverFiles(entries);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toLocalFile(), q(u8"/home/pastor/자료.quillmerepack"));
    EXPECT_EQ(files[1].toLocalFile(), QStringLiteral("/tmp/with space.quillmerepack"));
}

TEST(HandedOverFiles, WhatAStartSendsIsReadBackAndCapped) {
    QList<QUrl> sent;
    // Six more than the cap of 64. The Korean letters, the space, # and % in each name would
    // change the path if encoding did not escape them.
    for (int i = 0; i < 70; ++i)
        sent << QUrl::fromLocalFile(q(u8"/home/pastor/자료 %1 #50%.quillmerepack").arg(i));
    const QList<QUrl> read = decodeHandedOverFiles(encodeHandedOverFiles(sent));
    ASSERT_EQ(read.size(), 64);
    EXPECT_EQ(read.front().toLocalFile(), q(u8"/home/pastor/자료 0 #50%.quillmerepack"));
    // The first 64 are kept in order, numbers 0 to 63, and the last six are dropped.
    EXPECT_EQ(read.back().toLocalFile(), q(u8"/home/pastor/자료 63 #50%.quillmerepack"));
}

TEST(SessionInstance, TheLockIsNamedAfterTheFoldersItGuards) {
    const QString a = sessionInstanceLockPath(QStringLiteral("/run/user/1000"), QStringLiteral("/home/a/.local/share/Quillmere"));
    // A trailing slash names the same folder. If it changed the lock's name, two instances could
    // run over the same files.
    EXPECT_EQ(a, sessionInstanceLockPath(QStringLiteral("/run/user/1000"), QStringLiteral("/home/a/.local/share/Quillmere/")));
    // Another data folder gets another lock, even under the same runtime folder.
    EXPECT_NE(a, sessionInstanceLockPath(QStringLiteral("/run/user/1000"), QStringLiteral("/home/b/.local/share/Quillmere")));
    EXPECT_TRUE(a.startsWith(QStringLiteral("/run/user/1000/Quillmere-")));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".lock")));
}
