/*
 * Checks that readSermonResourceFile returns the content of a regular file up to a size cap and no
 * value for the other paths tried.
 */
#include "SermonTestData.h"
#include "sermon-data/SermonResourceFile.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qm;

TEST(SermonResourceFile, ReadsOnlyRegularFilesWithinTheCap) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/ten.json";
    test::writeFile(file, "0123456789");
    // The cap is inclusive: ten bytes pass at 10, and at 9 the file is refused, not cut short.
    EXPECT_EQ(readSermonResourceFile(file, 10), QByteArray("0123456789"));
    EXPECT_FALSE(readSermonResourceFile(file, 9).has_value());
    EXPECT_FALSE(readSermonResourceFile(dir.path(), 1000).has_value());
    EXPECT_FALSE(readSermonResourceFile(dir.path() + "/missing.json", 1000).has_value());
    // A FIFO is refused before it is opened (opening it would wait for a writer).
    const QString fifo = dir.path() + "/fifo.json";
    // Must succeed, or the next check would pass merely because the file is missing.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(readSermonResourceFile(fifo, 1000).has_value());
}
