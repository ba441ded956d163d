/*
 * Stores, reads, finds and removes secrets through libsecret's blocking calls, each operation
 * under one time limit. An operation starts a deadline, gets the service connection, then searches
 * for the item or unlocks the default collection, and turns a failure into a SecretStatus. The
 * deadline's cancellable goes into each blocking call, so the steps share one budget. Small holder
 * types release the GLib objects on every return path.
 */
#include "platform/linux/LibsecretSecretStore.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace qm {

namespace {

// Items are matched by these two attributes alone (not by the schema name), so an item
// written by an earlier build with another schema name is still found.
const SecretSchema kSchema = {
    "kr.quillmere.Quillmere.Secret",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Cancels the call's GCancellable when the time-out passes first. libsecret's blocking
// calls run their own loop, so the cut-off comes from a watcher thread.
class SecretCallDeadline {
public:
    // The watcher sleeps until the destructor sets m_finished or the time-out passes; wait_for
    // returns false just in the second case, and then the call is cancelled. The thread starts in
    // the constructor body, when the mutex, condition and flag it uses already exist.
    explicit SecretCallDeadline(std::chrono::milliseconds timeout) : m_cancellable(g_cancellable_new()) {
        m_watcher = std::thread([this, timeout] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, timeout, [this] { return m_finished; })) g_cancellable_cancel(m_cancellable);
        });
    }
    // Setting the flag under the mutex keeps the watcher from missing it between its check and its
    // sleep. The join must come before the unref, because the watcher may still be cancelling the
    // object.
    ~SecretCallDeadline() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_watcher.join();
        g_object_unref(m_cancellable);
    }
    GCancellable* cancellable() const { return m_cancellable; }
    // Tells whether the watcher has cancelled, not what the clock says, so it agrees with what the
    // libsecret call saw.
    bool expired() const { return g_cancellable_is_cancelled(m_cancellable); }

private:
    GCancellable* m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watcher;
};

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error) g_error_free(error);
    }
};

// Takes over a reference the caller already owns and adds none. A copy would release the same
// reference twice, so keep these as plain locals.
template <class T> struct Unref {
    T* p;
    ~Unref() {
        if (p) g_object_unref(p);
    }
};

// Owns the attribute table for one search or change. As a temporary in a call's argument list it
// lives until that blocking call has returned.
struct Attributes {
    GHashTable* table;
    Attributes(const QString& service, const QString& account)
        : table(secret_attributes_build(&kSchema, "service", service.toUtf8().constData(), "account",
                                        account.toUtf8().constData(), nullptr)) {}
    ~Attributes() { g_hash_table_unref(table); }
};

// The deadline is asked first: a cancelled call fails with a cancellation error, which would
// otherwise end up as Unavailable. A failure without an error object is Unavailable too.
SecretStatus statusOf(const GError* error, const SecretCallDeadline& deadline) {
    if (deadline.expired()) return SecretStatus::TimedOut;
    if (!error) return SecretStatus::Unavailable;
    if (error->domain == SECRET_ERROR) {
        if (error->code == SECRET_ERROR_IS_LOCKED) return SecretStatus::Locked;
        if (error->code == SECRET_ERROR_NO_SUCH_OBJECT) return SecretStatus::NotFound;
    }
    // The bus has no owner for the service and could not start one, which is told apart from a
    // service that answered with an error.
    if (error->domain == G_DBUS_ERROR &&
        (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
         error->code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND || error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED ||
         error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED))
        return SecretStatus::NoService;
    return SecretStatus::Unavailable;
}

// The process's connection to the service (libsecret keeps one); none when the session
// bus or the service cannot be reached. A session is opened so secrets travel encrypted.
SecretService* serviceFor(const SecretCallDeadline& deadline, SecretStatus& failure) {
    ErrorHolder e;
    SecretService* service =
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.cancellable(), &e.error);
    if (!service) {
        failure = deadline.expired() ? SecretStatus::TimedOut : SecretStatus::NoService;
        // An error from libsecret itself means the service was reached, so it gets its own status
        // instead of NoService.
        if (!deadline.expired() && e.error && e.error->domain == SECRET_ERROR) failure = statusOf(e.error, deadline);
    }
    return service;
}

// The first item with the attributes, locked or not; nothing is unlocked or loaded.
SecretStatus findItem(SecretService* service, const Attributes& attributes, const SecretCallDeadline& deadline,
                      SecretItem** item) {
    ErrorHolder e;
    GList* found = secret_service_search_sync(service, &kSchema, attributes.table, SECRET_SEARCH_NONE,
                                              deadline.cancellable(), &e.error);
    if (e.error) return statusOf(e.error, deadline);
    *item = found ? SECRET_ITEM(g_object_ref(found->data)) : nullptr;
    // The list and its references go here; the item handed out carries the extra reference taken
    // above, which the caller releases.
    g_list_free_full(found, g_object_unref);
    return *item ? SecretStatus::Success : SecretStatus::NotFound;
}

// Before a change: the default keyring unlocked, asking the desktop (its unlock prompt) when it
// is locked. Success when it is open (or there is none yet: the change makes it), else why not;
// a prompt the user cancelled leaves it locked, which is told as such.
SecretStatus unlockDefaultCollection(SecretService* service, const SecretCallDeadline& deadline) {
    ErrorHolder e;
    Unref<SecretCollection> collection{secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, deadline.cancellable(), &e.error)};
    if (e.error) return statusOf(e.error, deadline);
    if (!collection.p || !secret_collection_get_locked(collection.p)) return SecretStatus::Success;
    // The list borrows the collection, so g_list_free drops just the list node and the holder
    // keeps the one reference. The objects in the unlocked list carry references of their own and
    // are released with it.
    GList* objects = g_list_append(nullptr, collection.p);
    GList* unlocked = nullptr;
    const gint count = secret_service_unlock_sync(service, objects, deadline.cancellable(), &unlocked, &e.error);
    g_list_free(objects);
    g_list_free_full(unlocked, g_object_unref);
    if (e.error) return statusOf(e.error, deadline);
    if (deadline.expired()) return SecretStatus::TimedOut;
    // One object was asked for: a count of 1 means it is open, 0 without an error means the prompt
    // was dismissed.
    return count > 0 ? SecretStatus::Success : SecretStatus::PromptDismissed;
}

}  // namespace

// Success also covers a locked item, since finding it needs no unlocking; read() would answer
// Locked for the same item.
SecretStatus LibsecretSecretStore::contains(const QString& service, const QString& account) {
    const SecretCallDeadline deadline(m_timeouts.lookup);
    SecretStatus failure = SecretStatus::Unavailable;
    const Unref<SecretService> connection{serviceFor(deadline, failure)};
    if (!connection.p) return failure;
    // Declared after the connection, so it is released before it.
    Unref<SecretItem> item{nullptr};
    return findItem(connection.p, Attributes(service, account), deadline, &item.p);
}

SecretRead LibsecretSecretStore::read(const QString& service, const QString& account) {
    const SecretCallDeadline deadline(m_timeouts.lookup);
    SecretStatus failure = SecretStatus::Unavailable;
    const Unref<SecretService> connection{serviceFor(deadline, failure)};
    if (!connection.p) return {failure, {}};
    Unref<SecretItem> item{nullptr};
    const SecretStatus found = findItem(connection.p, Attributes(service, account), deadline, &item.p);
    if (found != SecretStatus::Success) return {found, {}};
    // Checked before loading, so that a locked item is reported as such and not as a failed load.
    if (secret_item_get_locked(item.p)) return {SecretStatus::Locked, {}};

    ErrorHolder e;
    if (!secret_item_load_secret_sync(item.p, deadline.cancellable(), &e.error))
        return {statusOf(e.error, deadline), {}};
    SecretValue* value = secret_item_get_secret(item.p);
    if (!value) return {SecretStatus::Unavailable, {}};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // Copies by length, so a secret with zero bytes in it stays whole, and does so before the
    // value that owns the bytes is released.
    SecretRead out{SecretStatus::Success, QByteArray(bytes, qsizetype(length))};
    secret_value_unref(value);
    return out;
}

SecretStatus LibsecretSecretStore::store(const QString& service, const QString& account, const QByteArray& secret) {
    // One budget for connecting, the unlock prompt and the write: with 120 s, a user who takes 50
    // s over the prompt leaves at most 70 s for the rest.
    const SecretCallDeadline deadline(m_timeouts.change);
    SecretStatus failure = SecretStatus::Unavailable;
    const Unref<SecretService> connection{serviceFor(deadline, failure)};
    if (!connection.p) return failure;
    if (const SecretStatus open = unlockDefaultCollection(connection.p, deadline); open != SecretStatus::Success)
        return open;
    SecretValue* value = secret_value_new(secret.constData(), gssize(secret.size()), "text/plain");
    const QByteArray label = QStringLiteral("Quillmere: %1").arg(account).toUtf8();
    ErrorHolder e;
    // An item in the collection with the same service and account is updated, not doubled; the
    // label is for display and plays no part in matching.
    const gboolean stored =
        secret_service_store_sync(connection.p, &kSchema, Attributes(service, account).table, SECRET_COLLECTION_DEFAULT,
                                  label.constData(), value, deadline.cancellable(), &e.error);
    secret_value_unref(value);
    return stored ? SecretStatus::Success : statusOf(e.error, deadline);
}

SecretStatus LibsecretSecretStore::remove(const QString& service, const QString& account) {
    const SecretCallDeadline deadline(m_timeouts.change);
    SecretStatus failure = SecretStatus::Unavailable;
    const Unref<SecretService> connection{serviceFor(deadline, failure)};
    if (!connection.p) return failure;
    if (const SecretStatus open = unlockDefaultCollection(connection.p, deadline); open != SecretStatus::Success)
        return open;
    ErrorHolder e;
    const gboolean removed = secret_service_clear_sync(connection.p, &kSchema, Attributes(service, account).table,
                                                       deadline.cancellable(), &e.error);
    if (removed) return SecretStatus::Success;
    // False without an error means that nothing matched.
    return e.error ? statusOf(e.error, deadline) : SecretStatus::NotFound;
}

}  // namespace qm
