// The API key's store over a counting client: what is cached, when the client is asked,
// what a failure leaves behind, and that one lock covers each whole operation.
#include "ai/KeychainStorage.h"
#include "ai/AIFailureDescription.h"
#include "ai/KeychainError.h"
#include "platform/SecretStore.h"
#include "platform/testing/MemorySecretStore.h"
#include "ThreadState.h"
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace qm {
namespace {

// One item in memory; every call is counted, every status can be forced.
struct CountingClient {
    // nullopt means that no item exists. An empty QByteArray is different: the item is there but
    // holds no bytes, which the test of unreadable data relies on.
    std::optional<QByteArray> item;
    int reads = 0, updates = 0, adds = 0, removes = 0, containsCalls = 0;
    // A forced status is returned before the item is touched, so a forced failure leaves item and
    // written as they were. The call is still counted.
    std::optional<int32_t> readStatus, updateStatus, addStatus, removeStatus, containsStatus;
    // The bytes of each update or add that succeeded, in order, so a test can see what really
    // reached the client after trimming.
    std::vector<QByteArray> written;
    // Runs on the saving thread in the middle of an update, so a test can hold a save half done.
    std::function<void()> duringUpdate;
    // The two flags are atomic because a saving and a checking thread may meet here. The counters
    // are plain ints, so a test with threads reads them only after joining.
    std::atomic<bool> inUpdate = false;
    std::atomic<bool> containsSawHalfASave = false;

    // The lambdas capture this, so the CountingClient must stay in place and outlive every storage
    // built from its client. The tests declare it first, so it is destroyed last.
    KeychainClient client(bool withContains = true) {
        KeychainClient c;
        c.read = [this] {
            ++reads;
            if (readStatus) return KeychainRead{*readStatus, std::nullopt};
            if (!item) return KeychainRead{KeychainStatus::itemNotFound, std::nullopt};
            return KeychainRead{KeychainStatus::success, item};
        };
        c.update = [this](const QByteArray& bytes) {
            ++updates;
            inUpdate = true;
            if (duringUpdate) duringUpdate();
            inUpdate = false;
            if (updateStatus) return *updateStatus;
            // An update never creates an item. This answer is what sends the storage on to add.
            if (!item) return KeychainStatus::itemNotFound;
            item = bytes;
            written.push_back(bytes);
            return KeychainStatus::success;
        };
        c.add = [this](const QByteArray& bytes) {
            ++adds;
            if (addStatus) return *addStatus;
            item = bytes;
            written.push_back(bytes);
            return KeychainStatus::success;
        };
        c.remove = [this] {
            ++removes;
            if (removeStatus) return *removeStatus;
            // Taken before the reset, since afterwards a deleted item and one that never existed
            // look the same.
            const bool had = item.has_value();
            item.reset();
            return had ? KeychainStatus::success : KeychainStatus::itemNotFound;
        };
        // Without this the client has no way to ask for presence, and the storage has to report
        // that as an error.
        if (withContains)
            c.contains = [this] {
                ++containsCalls;
                // Once set, the flag stays set, so a single presence call that falls inside an
                // update is enough to fail the threading test.
                if (inUpdate) containsSawHalfASave = true;
                if (containsStatus) return *containsStatus;
                return item ? KeychainStatus::success : KeychainStatus::itemNotFound;
            };
        return c;
    }
    int calls() const { return reads + updates + adds + removes + containsCalls; }
};

// Gives the message of a KeychainError, or "no error" when the call returns normally, so comparing
// with an exact text also proves that something was thrown. An exception of another type passes
// through and fails the test.
QString errorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const KeychainError& e) {
        return e.errorDescription();
    }
    return QStringLiteral("no error");
}

TEST(KeychainError, EveryCaseHasItsExactText) {
    // The bare numbers are those that KeychainStatus::of gives for Locked (-25308), NoService
    // (-25291) and TimedOut (-36). The last two rows carry no status, because their sentence
    // depends on the case alone.
    const struct {
        KeychainError error;
        const char* text;
    } rows[] = {
        {{KeychainError::readFailed, -25308}, "키링에서 API 키를 읽지 못했습니다. 키링이 잠겨 있습니다. ‘암호 및 키’ 앱에서 로그인 키링의 잠금을 풀거나 다시 로그인한 뒤 읽기를 다시 시도해 주세요."},
        {{KeychainError::saveFailed, -25291}, "API 키를 저장하지 못했습니다. 비밀 저장소 서비스(GNOME 키링 같은 키링 프로그램)가 실행되고 있지 않습니다. 기존 키는 유지됩니다. gnome-keyring 같은 키링 프로그램을 설치하거나 데스크톱에 다시 로그인한 뒤 저장을 다시 시도해 주세요."},
        {{KeychainError::deleteFailed, -36}, "API 키를 삭제하지 못했습니다. 키링이 제때 응답하지 않았습니다. 기존 키는 유지됩니다. 잠시 후 삭제를 다시 시도해 주세요."},
        {{KeychainError::saveFailed, KeychainStatus::promptDismissed}, "API 키를 저장하지 못했습니다. 키링 잠금 해제 창이 취소되었습니다. 기존 키는 유지됩니다. 저장을 다시 시도하고 잠금 해제 창에 로그인 암호를 입력해 주세요."},
        {KeychainError::previewDisabled, "디자인 미리보기에서는 API 키를 읽거나 변경하지 않습니다."},
        {KeychainError::invalidData, "저장된 API 키의 형식을 읽지 못했습니다. 설정에서 키를 다시 저장해 주세요."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.errorDescription(), QString::fromUtf8(row.text));
        // The status numbers choose the words; none of them is shown.
        EXPECT_FALSE(row.error.errorDescription().contains(QRegularExpression(QStringLiteral("[0-9]")))) << row.text;
    }
}

// A failure of no kind the AI path knows still reads as a sentence, here and on the status line.
TEST(KeychainError, FailuresOfNoKnownKindAreWorded) {
    // An int is not derived from std::exception, so no handler for a known type can catch it and
    // only the general sentence is left.
    const std::exception_ptr number = std::make_exception_ptr(7);
    EXPECT_EQ(keychainErrorDescription(number), QStringLiteral("알 수 없는 오류가 발생했습니다."));
    EXPECT_EQ(aiFailureDescription(number), QStringLiteral("알 수 없는 오류가 발생했습니다."));
    EXPECT_EQ(aiFailureDescription(std::make_exception_ptr(std::bad_alloc())), QStringLiteral("메모리가 부족합니다."));
}

TEST(KeychainStorage, NoItemIsReadOnceAndRemembered) {
    CountingClient c;
    // The second argument is the check for an isolated run. Left empty, the storage works with the
    // client as usual.
    KeychainStorage storage(c.client(), {});
    // The first call reads and gets itemNotFound. That absence is cached like a key would be, so
    // the other four calls and the presence check never reach the client.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(storage.readAPIKey(), std::nullopt);
    EXPECT_FALSE(storage.containsAPIKey());
    EXPECT_EQ(c.reads, 1);
    EXPECT_EQ(c.calls(), 1);
}

TEST(KeychainStorage, StoredKeyIsReadOnceAndReturnedAsStored) {
    CountingClient c;
    // The space and the line feed must survive the read: trimming belongs to saving, and a key
    // already stored is handed out unchanged.
    c.item = QByteArray(" sk-stored\n");
    KeychainStorage storage(c.client(), {});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(storage.readAPIKey(), QStringLiteral(" sk-stored\n"));
    EXPECT_TRUE(storage.containsAPIKey());
    EXPECT_EQ(c.calls(), 1);
}

TEST(KeychainStorage, SavingTrimsAddsWhenMissingAndUpdatesInPlaceAfterwards) {
    CountingClient c;
    KeychainStorage storage(c.client(), {});
    // Nothing is stored yet, so the save tries update, gets itemNotFound and then adds: one call
    // of each.
    storage.setAPIKey(QStringLiteral("  sk-new\n"));
    EXPECT_EQ(c.updates, 1);
    EXPECT_EQ(c.adds, 1);
    // Now the item exists and update alone is enough. Updates go to 2 while adds stay at 1.
    storage.setAPIKey(QStringLiteral("sk-newer"));
    EXPECT_EQ(c.updates, 2);
    EXPECT_EQ(c.adds, 1);
    EXPECT_EQ(c.written, (std::vector<QByteArray>{"sk-new", "sk-newer"}));
    EXPECT_EQ(storage.readAPIKey(), QStringLiteral("sk-newer"));
    EXPECT_TRUE(storage.containsAPIKey());
    EXPECT_EQ(c.reads + c.containsCalls, 0);  // answered from the saved key
}

TEST(KeychainStorage, NothingOrOnlySpaceDeletesAndNoItemIsFine) {
    // No key at all and a key that trims to nothing must both take the delete path, not store an
    // empty item.
    for (const std::optional<QString>& key : {std::optional<QString>(), std::optional<QString>(QStringLiteral(" \n\t"))}) {
        for (bool hadItem : {true, false}) {
            CountingClient c;
            if (hadItem) c.item = QByteArray("sk-old");
            KeychainStorage storage(c.client(), {});
            storage.setAPIKey(key);
            // The client is asked to remove even when there is no item, and its itemNotFound
            // counts as success.
            EXPECT_EQ(c.removes, 1);
            EXPECT_EQ(c.updates + c.adds, 0);
            EXPECT_FALSE(c.item);
            EXPECT_EQ(storage.readAPIKey(), std::nullopt);
            EXPECT_FALSE(storage.containsAPIKey());
            // A successful delete leaves "no key" in the cache, so the two questions above need no
            // client call.
            EXPECT_EQ(c.reads + c.containsCalls, 0);
        }
    }
}

TEST(KeychainStorage, IsolatedRunReadsNothingAndChangesNothing) {
    CountingClient c;
    c.item = QByteArray("sk-real");
    // The check answers true, so the run is isolated although a key is there to be found.
    KeychainStorage storage(c.client(), [] { return true; });
    // Reading and asking for presence quietly report no key, while saving and deleting throw, so a
    // caller cannot believe that a change was made.
    EXPECT_EQ(storage.readAPIKey(), std::nullopt);
    EXPECT_FALSE(storage.containsAPIKey());
    EXPECT_EQ(errorText([&] { storage.setAPIKey(QStringLiteral("sk-x")); }),
              QString::fromUtf8("디자인 미리보기에서는 API 키를 읽거나 변경하지 않습니다."));
    EXPECT_EQ(errorText([&] { storage.setAPIKey(std::nullopt); }),
              QString::fromUtf8("디자인 미리보기에서는 API 키를 읽거나 변경하지 않습니다."));
    EXPECT_EQ(c.calls(), 0);
    EXPECT_EQ(c.item, QByteArray("sk-real"));
}

TEST(KeychainStorage, DataThatIsNoTextFailsEveryReadUntilANewKeyIsSaved) {
    // The bytes FF and FE never occur in UTF-8. The second row is an item with no bytes at all. ED
    // A0 80 would encode the surrogate U+D800, which UTF-8 forbids. The lengths are given so that
    // exactly these bytes are used.
    const QByteArray rows[] = {QByteArray("\xff\xfe sk", 5), QByteArray(), QByteArray("sk-\xed\xa0\x80", 6)};
    for (const QByteArray& bytes : rows) {
        CountingClient c;
        c.item = bytes;
        KeychainStorage storage(c.client(), {});
        // Unreadable data is not cached, neither as a key nor as absence, so three attempts cost
        // three reads.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(errorText([&] { storage.readAPIKey(); }),
                      QString::fromUtf8("저장된 API 키의 형식을 읽지 못했습니다. 설정에서 키를 다시 저장해 주세요."));
        EXPECT_EQ(c.reads, 3);
        // Saving does not read the old item first, so damaged data cannot block its own
        // replacement. The new key is then served from the cache and reads stays at 3.
        storage.setAPIKey(QStringLiteral("sk-fixed"));
        EXPECT_EQ(storage.readAPIKey(), QStringLiteral("sk-fixed"));
        EXPECT_EQ(c.reads, 3);
    }
}

TEST(KeychainStorage, SuccessWithoutBytesIsInvalidData) {
    CountingClient c;
    KeychainClient client = c.client();
    // Success without bytes contradicts itself. It must surface as invalid data, because taking it
    // for "no key" would hide a stored item.
    client.read = [] { return KeychainRead{KeychainStatus::success, std::nullopt}; };
    KeychainStorage storage(client, {});
    EXPECT_EQ(errorText([&] { storage.readAPIKey(); }),
              QString::fromUtf8("저장된 API 키의 형식을 읽지 못했습니다. 설정에서 키를 다시 저장해 주세요."));
}

TEST(KeychainStorage, FailedReadIsTriedAgain) {
    CountingClient c;
    c.item = QByteArray("sk-1");
    c.readStatus = KeychainStatus::locked;
    KeychainStorage storage(c.client(), {});
    EXPECT_EQ(errorText([&] { storage.readAPIKey(); }),
              QString::fromUtf8("키링에서 API 키를 읽지 못했습니다. 키링이 잠겨 있습니다. ‘암호 및 키’ 앱에서 로그인 키링의 잠금을 풀거나 다시 로그인한 뒤 읽기를 다시 시도해 주세요."));
    // The item was there all along and only the status was forced. The second attempt succeeds
    // because the failure was not remembered, which makes two reads.
    c.readStatus.reset();
    EXPECT_EQ(storage.readAPIKey(), QStringLiteral("sk-1"));
    EXPECT_EQ(c.reads, 2);
}

TEST(KeychainStorage, PresenceIsRememberedUntilTheKeyIsLoaded) {
    CountingClient c;
    c.item = QByteArray("sk-1");
    KeychainStorage storage(c.client(), {});
    // This asks the client's contains and remembers the answer without loading the key.
    EXPECT_TRUE(storage.containsAPIKey());
    c.item.reset();  // changed outside the application: not seen from the cache
    EXPECT_TRUE(storage.containsAPIKey());
    EXPECT_EQ(c.containsCalls, 1);
    // The remembered presence does not stand in for the key, so this goes to the client. What it
    // finds, no item, then replaces the remembered true.
    EXPECT_EQ(storage.readAPIKey(), std::nullopt);  // a read loads the key
    EXPECT_FALSE(storage.containsAPIKey());
    EXPECT_EQ(c.containsCalls, 1);
}

TEST(KeychainStorage, FailedPresenceCheckCachesNothingAndAClientWithoutOneCannotAnswer) {
    CountingClient c;
    c.containsStatus = KeychainStatus::noService;
    KeychainStorage storage(c.client(), {});
    EXPECT_EQ(errorText([&] { storage.containsAPIKey(); }),
              QString::fromUtf8("키링에서 API 키를 읽지 못했습니다. 비밀 저장소 서비스(GNOME 키링 같은 키링 프로그램)가 실행되고 있지 않습니다. gnome-keyring 같은 키링 프로그램을 설치하거나 데스크톱에 다시 로그인한 뒤 읽기를 다시 시도해 주세요."));
    // The failed check left nothing in the cache, so the next one asks again and the count reaches
    // 2.
    c.containsStatus.reset();
    EXPECT_FALSE(storage.containsAPIKey());
    EXPECT_EQ(c.containsCalls, 2);

    CountingClient bare;
    // With no contains function the storage throws an error of its own and does not claim that the
    // key is absent.
    KeychainStorage without(bare.client(false), {});
    EXPECT_EQ(errorText([&] { without.containsAPIKey(); }),
              QString::fromUtf8("키링에서 API 키를 읽지 못했습니다. 이 키 저장소는 키가 있는지 확인할 수 없습니다. 키링의 잠금과 접근 권한을 확인한 뒤 읽기를 다시 시도해 주세요."));
}

TEST(KeychainStorage, FailedSaveOrDeleteKeepsTheKeyAndTheCache) {
    CountingClient c;
    c.item = QByteArray("sk-old");
    KeychainStorage storage(c.client(), {});
    // Fills the cache first, so the checks at the end can tell whether a failed change disturbed
    // it.
    EXPECT_EQ(storage.readAPIKey(), QStringLiteral("sk-old"));

    // A refusal must not lead on to add. The add is not forced to fail yet, so it would store
    // sk-new and the last check of c.item would catch it.
    c.updateStatus = KeychainStatus::refused;
    EXPECT_EQ(errorText([&] { storage.setAPIKey(QStringLiteral("sk-new")); }),
              QString::fromUtf8("API 키를 저장하지 못했습니다. 키링이 요청을 거부했습니다. 기존 키는 유지됩니다. 키링의 잠금과 접근 권한을 확인한 뒤 저장을 다시 시도해 주세요."));
    // Forcing itemNotFound, although the item exists, leads the save to add, whose time-out is
    // then the error reported.
    c.updateStatus = KeychainStatus::itemNotFound;
    c.addStatus = KeychainStatus::timedOut;
    EXPECT_EQ(errorText([&] { storage.setAPIKey(QStringLiteral("sk-new")); }),
              QString::fromUtf8("API 키를 저장하지 못했습니다. 키링이 제때 응답하지 않았습니다. 기존 키는 유지됩니다. 잠시 후 저장을 다시 시도해 주세요."));
    c.removeStatus = KeychainStatus::locked;
    EXPECT_EQ(errorText([&] { storage.setAPIKey(std::nullopt); }),
              QString::fromUtf8("API 키를 삭제하지 못했습니다. 키링이 잠겨 있습니다. 기존 키는 유지됩니다. ‘암호 및 키’ 앱에서 로그인 키링의 잠금을 풀거나 다시 로그인한 뒤 삭제를 다시 시도해 주세요."));

    // After three failures the old key still comes from the cache. Had one of them cleared it,
    // reads would be 2.
    EXPECT_EQ(storage.readAPIKey(), QStringLiteral("sk-old"));
    EXPECT_EQ(c.item, QByteArray("sk-old"));
    EXPECT_EQ(c.reads, 1);
}

TEST(KeychainStorage, FailedSaveLeavesTheRememberedPresenceAlone) {
    CountingClient c;
    KeychainStorage storage(c.client(), {});
    EXPECT_FALSE(storage.containsAPIKey());
    c.updateStatus = KeychainStatus::refused;
    EXPECT_NE(errorText([&] { storage.setAPIKey(QStringLiteral("sk-1")); }), QStringLiteral("no error"));
    // Still answered from the first check. A failed save that set presence to true or dropped the
    // cache would show here or in the count below.
    EXPECT_FALSE(storage.containsAPIKey());
    EXPECT_EQ(c.containsCalls, 1);
}

TEST(KeychainStorage, PresenceCheckOnAnotherThreadWaitsForAWholeSave) {
    CountingClient c;
    std::atomic<bool> saveEntered = false, checkerDone = false, checkerWaited = false;
    // Zero means that the checking thread has not started yet.
    std::atomic<pid_t> checkerTid = 0;
    c.duringUpdate = [&] {
        saveEntered = true;
        // The save holds on until the check is surely under way: blocked, or (the fault) done.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (checkerTid == 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        while (!checkerDone && std::chrono::steady_clock::now() < end) {
            // The save is held inside update while the storage's lock is taken, so a blocked
            // checker is taken to be waiting for that lock. Returning lets the save finish and
            // release it.
            if (test::threadIsBlocked(checkerTid)) {
                checkerWaited = true;
                return;
            }
            std::this_thread::yield();
        }
    };
    KeychainStorage storage(c.client(), {});
    std::thread saver([&] { storage.setAPIKey(QStringLiteral("sk-1")); });
    while (!saveEntered) std::this_thread::yield();
    // A plain bool will do: the checker writes it and this thread reads it only after the join.
    bool present = false;
    std::thread checker([&] {
        checkerTid = test::currentThreadId();
        present = storage.containsAPIKey();
        checkerDone = true;
    });
    checker.join();
    saver.join();
    EXPECT_TRUE(checkerWaited);  // the check met the save under way
    EXPECT_TRUE(present);        // after the whole save, from the saved key
    EXPECT_FALSE(c.containsSawHalfASave);
    // The check ran after the save had put the key in the cache, so it did not need the client.
    EXPECT_EQ(c.containsCalls, 0);
}

TEST(KeychainClient, SecretStoreOutcomesBecomeFixedStatusNumbers) {
    const struct {
        SecretStatus status;
        int32_t number;
    } rows[] = {
        {SecretStatus::Success, 0},
        {SecretStatus::NotFound, -25300},
        {SecretStatus::Locked, -25308},
        {SecretStatus::NoService, -25291},
        {SecretStatus::Unavailable, -25293},
        {SecretStatus::TimedOut, -36},
        {SecretStatus::PromptDismissed, -128},
    };
    // Other tests and the storage's messages rest on these numbers, so a change in the mapping has
    // to show here.
    for (const auto& row : rows) EXPECT_EQ(KeychainStatus::of(row.status), row.number);
}

TEST(KeychainClient, OverASecretStoreUsesOneItemAndUpdatesOnlyWhatExists) {
    auto store = std::make_shared<MemorySecretStore>();
    KeychainClient client = KeychainClient::over(store, QStringLiteral("kr.example.App"));
    EXPECT_EQ(client.read().status, -25300);
    // The update reports the missing item and must not create one; the empty store below confirms
    // it.
    EXPECT_EQ(client.update("sk-1"), -25300);
    EXPECT_TRUE(store->items.empty());
    EXPECT_EQ(client.add("sk-1"), 0);
    EXPECT_EQ(client.update("sk-2"), 0);
    EXPECT_EQ(client.contains(), 0);
    const KeychainRead read = client.read();
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.bytes, QByteArray("sk-2"));
    // One add and one update leave a single entry, so the update replaced the value and did not
    // put a second one beside it.
    EXPECT_EQ(store->items.size(), 1u);
    // The item is addressed by the service name given to over and a fixed account name. Changing
    // either would make keys already stored impossible to find.
    EXPECT_EQ(store->items.begin()->first,
              std::make_pair(QStringLiteral("kr.example.App"), QStringLiteral("openai-api-key")));
    EXPECT_EQ(client.remove(), 0);
    EXPECT_EQ(client.remove(), -25300);
    store->unavailable = true;
    EXPECT_EQ(client.read().status, -25293);
    // A failed read carries no bytes, so a caller that skips the status still gets no key.
    EXPECT_FALSE(client.read().bytes);
}

}  // namespace
}  // namespace qm
