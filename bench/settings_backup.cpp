// Reading a settings backup (decode, checks, the application's model check) beside libplist's
// own parse of the same bytes alone (the floor), for a typical file of about 20 KB
// and a maximal one just under 4 MiB; and applying a 2,000-key restore to the real
// property-list store in a temporary folder, beside writing the backup's bytes once.
#include "SideBySide.h"
#include "foundation/Plist.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsBackupStore.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <plist/plist.h>

namespace {

using qm::SettingsBackupStore;

// libplist's parse into its own nodes, freed again: no conversion into our values.
void libplistParse(const QByteArray& bytes) {
    plist_t root = nullptr;
    if (bytes.startsWith("bplist00")) plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    else plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root) std::abort();
    plist_free(root);
}
using qm::plist::PlistValue;

QString layoutKey(int i) { return QStringLiteral("headerBible.displayLayout.%1").arg(i, 64, 16, QLatin1Char('0')); }

SettingsBackupStore::Values typical() {
    SettingsBackupStore::Values v{
        {QStringLiteral("sermonDefaultFontName"), QStringLiteral("나눔명조")},
        {QStringLiteral("bibleIncludesVerseNumbers"), true},
        {QStringLiteral("sermonDefaultFontSize"), 11.5},
        {QStringLiteral("Quillmere.editingToolLayout.v1"),
         PlistValue::data(R"({"folders":[{"id":"6F1C2B1E-1111-4222-8333-944455556666","name":"정리","icon":"folder","tools":["a","b"],"aiTools":["교정"]}]})")},
        {QStringLiteral("Quillmere.churchCalendar.preferences.v1"),
         PlistValue::data(R"({"isEnabled":true,"usesDefaultImportantList":true,"displayMode":"all","bibleMode":"lectionary","readingKind":"psalm","importantCommemorationIDs":[]})")},
    };
    std::map<QString, PlistValue> prompts;
    for (int i = 0; i < 17; ++i)
        prompts.emplace(QStringLiteral("도구 %1").arg(i), QString(300, QChar(0xAC00 + i)));  // ~900 bytes each
    v.emplace(QStringLiteral("Quillmere.aiPrompts.v1"), PlistValue::dictionary(prompts));
    for (int i = 0; i < 40; ++i) v.emplace(layoutKey(i), QStringLiteral("3|7|12"));
    return v;
}

SettingsBackupStore::Values maximal() {
    SettingsBackupStore::Values v = typical();
    for (int i = 0; i < 20; ++i) v[layoutKey(1000 + i)] = QString::number(i) + QString(199990, QLatin1Char('a'));
    for (int i = 0; i < 1000; ++i) v[layoutKey(2000 + i)] = QStringLiteral("1|2|3");
    return v;
}

void readBeside(benchmark::State& state, const SettingsBackupStore::Values& values) {
    const QByteArray bytes = SettingsBackupStore::encode(values);
    const SettingsBackupStore store = SettingsBackupStore::appStore(QStringLiteral("/nonexistent"));
    qm::bench::sideBySide(
        state, 9, "libplist",
        [&] {
            const auto decoded = SettingsBackupStore::decode(bytes);
            store.validateModels(decoded);
            benchmark::DoNotOptimize(decoded.size());
        },
        [&] { libplistParse(bytes); });
    state.counters["file_bytes"] = double(bytes.size());
}

void BM_ReadTypicalBackup(benchmark::State& state) { readBeside(state, typical()); }
BENCHMARK(BM_ReadTypicalBackup)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadMaximalBackup(benchmark::State& state) { readBeside(state, maximal()); }
BENCHMARK(BM_ReadMaximalBackup)->Unit(benchmark::kMillisecond)->Iterations(1);

// Schedule and apply a 2,000-key restore over a domain of 2,000 other backed-up values,
// alternately beside its floor: the backup's bytes written once through a QSaveFile (which
// syncs before its rename), what any restore that keeps the settings in a file must do.
void BM_Apply2000KeyRestore(benchmark::State& state) {
    SettingsBackupStore::Values values;
    for (int i = 0; i < 2000; ++i) values.emplace(layoutKey(i), QStringLiteral("1|4|9"));
    const QByteArray file = SettingsBackupStore::encode(values);
    qm::bench::Samples ours, floor;
    for (auto _ : state) {
        for (int r = 0; r < 9; ++r) {
            QTemporaryDir temp;
            const SettingsBackupStore store(temp.path() + QStringLiteral("/support/SettingsBackups"), {});
            auto defaults = qm::openFileUserDefaults(QStringLiteral("bench"), temp.path() + QStringLiteral("/config"));
            qm::UserDefaults::Domain before;
            for (int i = 0; i < 2000; ++i) before.emplace(layoutKey(5000 + i), QStringLiteral("2"));
            defaults->replaceDomain(before);
            store.schedule(file);
            const auto runOurs = [&] {
                ours.add(qm::bench::timeMs([&] {
                    if (!store.applyPending(*defaults, QStringLiteral("bench"))) state.SkipWithError("nothing applied");
                }));
            };
            const auto runFloor = [&] {
                floor.add(qm::bench::timeMs([&] {
                    QSaveFile f(temp.path() + QStringLiteral("/plain.plist"));
                    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size() || !f.commit()) std::abort();
                }));
            };
            qm::bench::inRoundOrder(r, runOurs, runFloor);
        }
    }
    qm::bench::report(state, ours, floor, "save_file");
    state.counters["file_bytes"] = double(file.size());
}
BENCHMARK(BM_Apply2000KeyRestore)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
