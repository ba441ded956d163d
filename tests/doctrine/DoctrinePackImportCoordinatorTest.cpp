// The pack-import coordinator: one import at a time, the hook before the installer, the
// installer off the main thread, Korean outcome texts and the reload generation.
#include "doctrine-core/DataPackStore.h"
#include "doctrine/DoctrinePackImportMessages.h"
#include "doctrine/ScrivelDoctrinePackImportCoordinator.h"
#include "foundation/Files.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
using doctrine::DataPackError;
using PackErrorKind = DataPackError::Kind;

namespace {


// The macro is pasted to "/" as adjacent literals, so it must expand to a string literal. The
// argument names a folder below it: "1.0.0" gives "<packs>/1.0.0".
QString generatedPack(const char* version) { return QStringLiteral(QM_DOCTRINE_GENERATED_PACKS "/") + q(version); }

}  // namespace

TEST(DoctrinePackImport, InstallsThroughTheStoreAndRaisesTheGeneration) {
    QTemporaryDir root;
    ScrivelDoctrinePackImportCoordinator coordinator(std::make_shared<doctrine::DataPackStore>(root.path(), doctrine::DataPackValidator()));
    EXPECT_FALSE(coordinator.isImporting());
    EXPECT_EQ(coordinator.reloadGeneration(), 0u);
    int importingChanges = 0;
    // Counts both edges of one import, up at the start and down at the end, which is why 2 is
    // expected after a single call.
    QObject::connect(&coordinator, &ScrivelDoctrinePackImportCoordinator::isImportingChanged, [&] { ++importingChanges; });
    QStringList order;
    // The coroutine body uses this test's locals by reference, so they must outlive the import;
    // waiting for importPack below ensures that.
    coordinator.setBeforeInstall([&]() -> Task<void> {
        order << (QThread::currentThread() == qApp->thread() ? "before on main" : "before elsewhere");
        EXPECT_TRUE(coordinator.isImporting());
        co_return;
    });

    // The awaited bool says that the attempt was taken up, not that a pack was installed. The
    // refused repeat below also gives true; success shows only in the texts and in the generation.
    EXPECT_TRUE(waitFor(coordinator.importPack(generatedPack("1.0.0"))));
    EXPECT_EQ(order, QStringList({"before on main"}));
    EXPECT_EQ(coordinator.resultMessage(), q("교리와 장정 자료 팩 1.0.0 버전을 설치했습니다."));
    EXPECT_EQ(coordinator.errorMessage(), QString());
    EXPECT_EQ(coordinator.reloadGeneration(), 1u);
    EXPECT_FALSE(coordinator.isImporting());
    EXPECT_EQ(importingChanges, 2);
    EXPECT_TRUE(QFileInfo(root.path() + "/packs/1.0.0/manifest.json").exists());

    // The same version again is refused; the earlier success text goes, the generation stays.
    EXPECT_TRUE(waitFor(coordinator.importPack(generatedPack("1.0.0"))));
    EXPECT_EQ(coordinator.resultMessage(), QString());
    EXPECT_EQ(coordinator.errorMessage(), q("교리와 장정 자료 팩을 가져오지 못했습니다. 자료 팩 버전 1.0.0은 이미 설치되어 있습니다."));
    // The generation counts successful installs, so a refused one must leave it at 1.
    EXPECT_EQ(coordinator.reloadGeneration(), 1u);
}

TEST(DoctrinePackImport, OneImportAtATimeAndTheInstallerRunsOffTheMainThread) {
    // Starts with no permits, so the installer blocks in acquire() and the first import stays in
    // progress until the test releases it.
    QSemaphore gate;
    // Atomic because the installer writes these from its own thread while the test reads them on
    // the main one. onMain starts as true, so the later EXPECT_FALSE holds only if the installer
    // really ran and stored false.
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{true};
    ScrivelDoctrinePackImportCoordinator coordinator([&](const QString& location) {
        ++calls;
        onMain = QThread::currentThread() == qApp->thread();
        gate.acquire();
        return q("설치함: ") + location;
    });
    Task<bool> first = coordinator.importPack(q("/packs/a"));
    // The first task has not been awaited yet: importPack must mark itself busy during the call,
    // or a second call made right after it would slip through.
    EXPECT_TRUE(coordinator.isImporting());
    // Being busy is the case that gives false. The refusal sets an error text but must not clear
    // the busy state of the import still running.
    EXPECT_FALSE(waitFor(coordinator.importPack(q("/packs/b"))));
    EXPECT_EQ(coordinator.errorMessage(), q("이미 교리와 장정 자료 팩을 가져오고 있습니다. 끝난 뒤 다시 시도해 주세요."));
    EXPECT_TRUE(coordinator.isImporting());
    // Must come before the wait for the first task, since the installer cannot return without this
    // permit.
    gate.release();
    EXPECT_TRUE(waitFor(std::move(first)));
    // One call for two requests: "/packs/b" never reached the installer.
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(coordinator.resultMessage(), q("설치함: /packs/a"));
    // The success also clears the error text left by the refused second request.
    EXPECT_EQ(coordinator.errorMessage(), QString());
    EXPECT_EQ(coordinator.reloadGeneration(), 1u);
}

TEST(DoctrinePackImport, FailuresAreWordedInKorean) {
    // One failure thrown from inside the installer, with the sentence expected after the common
    // prefix.
    struct Row {
        std::function<void()> fail;
        const char* message;
    };
    // The two schema rows differ in the particle after the number, which follows its Korean
    // reading: 2 ends in a vowel and takes 는, 3 ends in a consonant and takes 은. The last row
    // throws an int, so the handler must also cope with something that is not a std::exception.
    const Row rows[] = {
        {[] { throw DataPackError::plain(PackErrorKind::missingManifest); }, "자료 팩에 설명 파일(manifest.json)이 없습니다."},
        {[] { throw DataPackError::incompatibleSchema(2, 1); }, "자료 팩 형식 버전 2는 지원하지 않습니다. 지원하는 형식 버전은 1입니다."},
        {[] { throw DataPackError::incompatibleSchema(3, 1); }, "자료 팩 형식 버전 3은 지원하지 않습니다. 지원하는 형식 버전은 1입니다."},
        {[] { throw DataPackError::withText(PackErrorKind::packAlreadyInstalled, q("2025.2")); },
         "자료 팩 버전 2025.2는 이미 설치되어 있습니다."},
        {[] { throw DataPackError::withText(PackErrorKind::checksumMismatch, q("corpus/doctrine.json")); },
         "자료 팩 파일의 SHA-256 값이 선언과 다릅니다: corpus/doctrine.json"},
        {[] {
             using Code = doctrine::CorpusValidationIssue::Code;
             // Two issues go in and the sentence says 2건: it gives their number, not their texts.
             throw DataPackError::invalidCorpus({{Code::duplicateUnitID, q("u"), q("Duplicate unit ID.")},
                                                 {Code::missingTOCUnit, q("t"), q("TOC entry refers to a missing unit.")}});
         },
         "교리 본문의 무결성 검사에서 문제 2건이 발견되었습니다."},
        {[] { throw files::FileError(EACCES, q("/p/x"), q("cannot open")); },
         "파일을 읽거나 쓰는 중 문제가 생겼습니다: cannot open: /p/x: Permission denied"},
        {[] { throw 7; }, "알 수 없는 오류가 발생했습니다."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // A fresh coordinator for each row keeps texts and generation from carrying over. The
        // return after fail() is there for the signature; each row throws first.
        ScrivelDoctrinePackImportCoordinator coordinator([&](const QString&) -> QString {
            row.fail();
            return {};
        });
        EXPECT_TRUE(waitFor(coordinator.importPack(q("/p"))));
        EXPECT_EQ(coordinator.errorMessage(), q("교리와 장정 자료 팩을 가져오지 못했습니다. ") + q(row.message));
        EXPECT_EQ(coordinator.resultMessage(), QString());
        EXPECT_EQ(coordinator.reloadGeneration(), 0u);
        EXPECT_FALSE(coordinator.isImporting());
    }
}

TEST(DoctrinePackImport, AFailingHookStopsBeforeTheInstaller) {
    int calls = 0;
    ScrivelDoctrinePackImportCoordinator coordinator([&](const QString&) {
        ++calls;
        return QString();
    });
    coordinator.setBeforeInstall([]() -> Task<void> {
        // The co_return below is not reached, but it makes the lambda a coroutine, so the throw
        // happens inside the task's body and not in a plain function call.
        throw DataPackError::plain(PackErrorKind::noActivePack);
        co_return;
    });
    EXPECT_TRUE(waitFor(coordinator.importPack(q("/p"))));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(coordinator.errorMessage(), q("교리와 장정 자료 팩을 가져오지 못했습니다. 설치된 교리 자료 팩이 없습니다."));
}

TEST(DoctrinePackImport, EveryPackErrorHasItsOwnSentence) {
    QSet<QString> sentences;
    // Walks the kinds by number, so the enumerators must run from 0 without gaps and
    // noValidActiveOrPreviousPack must stay the last. A kind added after it would not be covered
    // until this bound moves.
    for (int k = 0; k <= int(PackErrorKind::noValidActiveOrPreviousPack); ++k) {
        // The same text "x" goes to each kind, so sentences can differ only through the kind. The
        // set drops duplicates, and a shared sentence would make its size too small.
        const QString s = doctrinePackErrorSentence(DataPackError::withText(PackErrorKind(k), q("x")));
        EXPECT_FALSE(s.isEmpty());
        sentences.insert(s);
    }
    EXPECT_EQ(sentences.size(), int(PackErrorKind::noValidActiveOrPreviousPack) + 1);
}
