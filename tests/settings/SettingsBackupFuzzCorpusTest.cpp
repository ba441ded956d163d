// Replays the settings-file fuzz target over its seed corpus.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cstdint>

// Defined by the fuzz target; C linkage makes the names match when linking.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(SettingsBackupFuzzCorpus, EverySeedRunsCleanly) {
    // The corpus folder is compiled in through a macro.
    const QDir dir(QStringLiteral(QM_SETTINGS_BACKUP_FUZZ_CORPUS));
    const auto files = dir.entryInfoList(QDir::Files, QDir::Name);
    // Without a minimum, a wrong or empty folder would pass with nothing run.
    ASSERT_GE(files.size(), 5) << "seeds missing in " << dir.path().toStdString();
    for (const auto& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile f(info.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The target returns 0 for each input it has processed.
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
}
