// Runs the calendar fuzz target's entry point over its seed corpus, so every seed (and every
// crash input added there) is checked by the ordinary test run.
#include "church-calendar-engine/CCCalendarEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(CalendarFuzzCorpus, EverySeedRunsCleanly) {
    const QDir dir(QStringLiteral(QM_CALENDAR_FUZZ_CORPUS));
    const auto files = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no seeds in " << dir.path().toStdString();
    for (const auto& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile f(info.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
}

// So that fuzzing starts deep inside the engine rather than at the JSON reader.
TEST(CalendarFuzzCorpus, OneSeedIsAWholeYearTheEngineAccepts) {
    QFile f(QStringLiteral(QM_CALENDAR_FUZZ_CORPUS "/year-complete.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const CCCalendarEngine engine(CCCalendarData::decode(f.readAll()), CCCalendarEngine::seoulTimeZone());
    EXPECT_TRUE(engine.record({2026, 4, 5}));
}
