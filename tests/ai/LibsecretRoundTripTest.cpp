// The API key's store over the real secret service: GNOME Keyring on a private session bus,
// started by with-secret-service.sh (elsewhere the test skips, so it never touches the
// user's own keyring). Save, read, presence and delete; then, with the collection locked,
// presence still answers, a read fails as locked at once instead of asking to unlock, and a
// save whose unlock prompt is dismissed says so.
#include "ai/KeychainStorage.h"
#include "platform/linux/LibsecretSecretStore.h"
#include <gtest/gtest.h>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace qm {
namespace {

const QString kService = QStringLiteral("kr.quillmere.Quillmere.test");

// A store as the application makes it, with a fresh cache each time.
KeychainStorage freshStorage(const std::shared_ptr<SecretStore>& store) {
    return KeychainStorage(KeychainClient::over(store, kService), {});
}

void lockDefaultCollection() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    ASSERT_TRUE(service) << (error ? error->message : "");
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    ASSERT_TRUE(collection) << (error ? error->message : "");
    GList* objects = g_list_append(nullptr, collection);
    const gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
    g_list_free(objects);
    EXPECT_EQ(locked, 1) << (error ? error->message : "");
    EXPECT_TRUE(secret_collection_get_locked(collection));
    g_object_unref(collection);
    g_object_unref(service);
}

TEST(LibsecretRoundTrip, SaveReadPresenceDeleteThenALockedCollectionNeverPrompts) {
    if (qEnvironmentVariable("QM_PRIVATE_SECRET_SERVICE") != QLatin1String("1"))
        GTEST_SKIP() << "needs the private keyring of tests/ai/with-secret-service.sh";
    // Short limits: a call that waited for an unlock prompt would end as timed out (-36).
    const auto store = std::make_shared<LibsecretSecretStore>(
        LibsecretSecretStore::Timeouts{std::chrono::milliseconds(5000), std::chrono::milliseconds(5000)});

    EXPECT_FALSE(freshStorage(store).containsAPIKey());
    EXPECT_EQ(freshStorage(store).readAPIKey(), std::nullopt);

    KeychainStorage settings = freshStorage(store);
    settings.setAPIKey(QStringLiteral("  sk-live-1\n"));
    EXPECT_EQ(freshStorage(store).readAPIKey(), QStringLiteral("sk-live-1"));
    EXPECT_TRUE(freshStorage(store).containsAPIKey());

    settings.setAPIKey(QStringLiteral("sk-live-2"));  // replaced in place, not added beside
    EXPECT_EQ(freshStorage(store).readAPIKey(), QStringLiteral("sk-live-2"));
    settings.setAPIKey(std::nullopt);
    EXPECT_FALSE(freshStorage(store).containsAPIKey());
    EXPECT_EQ(freshStorage(store).readAPIKey(), std::nullopt);
    EXPECT_EQ(store->remove(kService, QStringLiteral("openai-api-key")), SecretStatus::NotFound);

    settings.setAPIKey(QStringLiteral("sk-live-3"));
    lockDefaultCollection();
    EXPECT_EQ(store->contains(kService, QStringLiteral("openai-api-key")), SecretStatus::Success);
    EXPECT_TRUE(freshStorage(store).containsAPIKey());
    KeychainStorage reader = freshStorage(store);
    try {
        reader.readAPIKey();
        ADD_FAILURE() << "a locked item was read";
    } catch (const KeychainError& e) {
        EXPECT_EQ(e.errorDescription(),
                  QString::fromUtf8("키링에서 API 키를 읽지 못했습니다. 키링이 잠겨 있습니다. ‘암호 및 키’ 앱에서 로그인 키링의 잠금을 풀거나 다시 로그인한 뒤 읽기를 다시 시도해 주세요."));
    }

    // A save asks the desktop to unlock the keyring; its prompt is dismissed here (as a user's
    // cancel): the Linux reason and the next step, the stored key left as it was.
    EXPECT_EQ(store->store(kService, QStringLiteral("openai-api-key"), "sk-live-4"), SecretStatus::PromptDismissed);
    try {
        freshStorage(store).setAPIKey(QStringLiteral("sk-live-4"));
        ADD_FAILURE() << "a locked keyring took a key";
    } catch (const KeychainError& e) {
        EXPECT_EQ(e.errorDescription(),
                  QString::fromUtf8("API 키를 저장하지 못했습니다. 키링 잠금 해제 창이 취소되었습니다. 기존 키는 유지됩니다. "
                                    "저장을 다시 시도하고 잠금 해제 창에 로그인 암호를 입력해 주세요."));
    }
    EXPECT_EQ(store->contains(kService, QStringLiteral("openai-api-key")), SecretStatus::Success);
}

TEST(LibsecretSecretStore, WithoutASecretServiceEveryCallSaysSo) {
    if (qEnvironmentVariable("QM_PRIVATE_SECRET_SERVICE") == QLatin1String("1"))
        GTEST_SKIP() << "a secret service is running here";
    // A session bus that cannot be reached: no service, whatever the desktop has.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmere-test-bus");
    LibsecretSecretStore store({std::chrono::milliseconds(3000), std::chrono::milliseconds(3000)});
    const SecretStatus contains = store.contains(kService, QStringLiteral("openai-api-key"));
    const SecretStatus read = store.read(kService, QStringLiteral("openai-api-key")).status;
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    EXPECT_EQ(contains, SecretStatus::NoService);
    EXPECT_EQ(read, SecretStatus::NoService);
}

}  // namespace
}  // namespace qm
