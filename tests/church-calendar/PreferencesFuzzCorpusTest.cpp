// Runs the preferences fuzz target's entry point over its seed corpus, so every seed (and
// every crash input added there) is checked by the ordinary test run.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(PreferencesFuzzCorpus, EverySeedRunsCleanly) {
    const QDir dir(QStringLiteral(QM_PREFERENCES_FUZZ_CORPUS));
    const auto files = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 5) << "seeds missing in " << dir.path().toStdString();
    for (const auto& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile f(info.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
}
