/*
 * Turns each change to the usage lists into a Snapshot, stores it as JSON through m_persistence,
 * and copies it into the members only once the write has succeeded. markUsed, toggle and prune
 * share one path: check m_mutationsLocked, edit the result of currentSnapshot(), hand it to
 * persist(), which calls write() and then apply(). load() runs once, from the constructor, and
 * sets the lock when the record can't be read. resetAfterPersistenceError() goes round persist()
 * and is the one place that lifts the lock. Listeners get a single signal, usageChanged, for list
 * and error changes alike.
 */
#include "templates/LibraryUsageStore.h"

#include "foundation/Json.h"
#include "foundation/Text.h"

#include <algorithm>

namespace qm {

namespace {

// The first occurrence wins and the order stays: a, b, a gives a, b. Ids compare exactly, so
// composed and decomposed spellings of one text count as two.
QStringList unique(const QStringList& list) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& id : list)
        if (!seen.contains(id)) {
            seen.insert(id);
            out.append(id);
        }
    return out;
}

// Sorted by the code points of the composed forms, so the record does not depend on set order.
QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        // Compared as UCS-4, because UTF-16 order differs beyond the basic plane: U+1F600 starts
        // with the surrogate D83D and would sort before U+FF5E. Only the comparison uses the
        // composed form; the ids come back as they were.
        const auto x = text::nfc(a).toUcs4(), y = text::nfc(b).toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    return list;
}

json::JsonValue stringArray(const QStringList& list) {
    std::vector<json::JsonValue> items;
    for (const QString& s : list) items.push_back(json::JsonValue::string(s));
    return json::JsonValue::array(std::move(items));
}

QStringList stringList(const json::JsonNode& node) {
    QStringList out;
    for (const json::JsonNode& element : node.elements()) out.append(element.toString());
    return out;
}

}  // namespace

// A limit of 0 or less becomes 1, so the id just used always fits. load() emits usageChanged
// before anyone can connect, so callers read the first state through the getters.
LibraryUsageStore::LibraryUsageStore(std::unique_ptr<LibraryUsagePersisting> persistence, int recentLimit,
                                     QObject* parent)
    : QObject(parent), m_persistence(std::move(persistence)), m_recentLimit(std::max(1, recentLimit)) {
    load();
}

std::unique_ptr<LibraryUsageStore> LibraryUsageStore::overDefaults(UserDefaults& defaults) {
    return std::make_unique<LibraryUsageStore>(
        std::make_unique<UserDefaultsLibraryUsagePersistence>(defaults, QString::fromLatin1(key)), standardRecentLimit);
}

QString LibraryUsageStore::readFailureMessage() {
    return QStringLiteral("즐겨찾기와 최근 사용 기록을 읽지 못했습니다. 기존 기록은 그대로 두었습니다.");
}

void LibraryUsageStore::load() {
    try {
        const auto bytes = m_persistence->read();
        // No record is an ordinary first run: the lists stay empty and changes are allowed.
        if (!bytes) return;
        const json::JsonValue root = json::parse(*bytes);
        const json::JsonNode node(root);
        node[QStringLiteral("version")].toInt64();
        // Filled completely before apply(), so an exception halfway leaves the members empty
        // rather than partly loaded.
        Snapshot s;
        s.favoriteTemplateIDs = unique(stringList(node[QStringLiteral("favoriteTemplateIDs")]));
        // Duplicates go before the cut so they use up no places: with a limit of 2, a, a, b gives
        // a, b and not just a.
        s.recentTemplateIDs = unique(stringList(node[QStringLiteral("recentTemplateIDs")])).mid(0, m_recentLimit);
        s.favoriteToolIDs = unique(stringList(node[QStringLiteral("favoriteToolIDs")]));
        s.recentToolIDs = unique(stringList(node[QStringLiteral("recentToolIDs")])).mid(0, m_recentLimit);
        apply(s);
    } catch (const std::exception&) {
        // Left as it is on disk; nothing is written until the user resets the record.
        m_mutationsLocked = true;
        setPersistenceError(readFailureMessage());
    }
}

// Favourites come out sorted, which gives prune() two lists it can compare.
LibraryUsageStore::Snapshot LibraryUsageStore::currentSnapshot() const {
    return {sorted(m_favoriteTemplateIDs), m_recentTemplateIDs, sorted(m_favoriteToolIDs), m_recentToolIDs};
}

void LibraryUsageStore::apply(const Snapshot& s) {
    m_favoriteTemplateIDs = QSet<QString>(s.favoriteTemplateIDs.begin(), s.favoriteTemplateIDs.end());
    m_recentTemplateIDs = s.recentTemplateIDs;
    m_favoriteToolIDs = QSet<QString>(s.favoriteToolIDs.begin(), s.favoriteToolIDs.end());
    m_recentToolIDs = s.recentToolIDs;
    emit usageChanged();
}

// Also emits when the message is cleared, so after a successful change listeners hear twice: first
// from apply(), with the old error still set, then from here.
void LibraryUsageStore::setPersistenceError(std::optional<QString> message) {
    m_persistenceError = std::move(message);
    emit usageChanged();
}

bool LibraryUsageStore::write(const Snapshot& s) {
    json::JsonValue record = json::JsonValue::object();
    record.insert(QStringLiteral("version"), json::JsonValue::integer(1));
    // Favourites are a set: written sorted, whatever order a change left them in.
    const auto asSet = [](const QStringList& l) { return QSet<QString>(l.begin(), l.end()); };
    record.insert(QStringLiteral("favoriteTemplateIDs"), stringArray(sorted(asSet(s.favoriteTemplateIDs))));
    record.insert(QStringLiteral("recentTemplateIDs"), stringArray(s.recentTemplateIDs));
    record.insert(QStringLiteral("favoriteToolIDs"), stringArray(sorted(asSet(s.favoriteToolIDs))));
    record.insert(QStringLiteral("recentToolIDs"), stringArray(s.recentToolIDs));
    json::WriteOptions options;
    options.sortKeys = false;
    try {
        // Everything that throws here ends as a message and false. The storage's own error keeps
        // its text; other standard exceptions are shown as a failed write verification.
        m_persistence->write(json::write(record, options));
    } catch (const LibraryUsagePersistenceError& e) {
        setPersistenceError(e.message());
        return false;
    } catch (const std::exception&) {
        setPersistenceError(LibraryUsagePersistenceError(LibraryUsagePersistenceError::Kind::writeVerificationFailed).message());
        return false;
    }
    return true;
}

// The write must come first: if it fails, the members still match what was shown before. A success
// also clears the error of an earlier failed write.
bool LibraryUsageStore::persist(const Snapshot& s) {
    if (!write(s)) return false;
    apply(s);
    setPersistenceError(std::nullopt);
    return true;
}

bool LibraryUsageStore::markUsed(const QString& id, CollectionKind kind) {
    if (m_mutationsLocked) return false;
    Snapshot s = currentSnapshot();
    QStringList& recent = kind == CollectionKind::templates ? s.recentTemplateIDs : s.recentToolIDs;
    // Removing before prepending keeps the id single. With a limit of 3 and a, b, c, using c gives
    // c, a, b, and using d instead gives d, a, b.
    recent.removeAll(id);
    recent.prepend(id);
    recent = recent.mid(0, m_recentLimit);
    return persist(s);
}

bool LibraryUsageStore::markUsed(LocalEditingTool tool, const ScrivelWriteResult& when) {
    // An unconfirmed write returns false without touching the lists or the current error.
    if (when.state != ScrivelWriteState::confirmed) return false;
    return markUsed(QStringLiteral("local:") + rawValue(tool), CollectionKind::tools);
}

bool LibraryUsageStore::markUsed(AIToolKind tool, const ScrivelWriteResult& when) {
    if (when.state != ScrivelWriteState::confirmed) return false;
    return markUsed(QStringLiteral("ai:") + rawValue(tool), CollectionKind::tools);
}

bool LibraryUsageStore::toggle(const QString& id, CollectionKind kind) {
    if (m_mutationsLocked) return false;
    Snapshot s = currentSnapshot();
    QStringList& favorites = kind == CollectionKind::templates ? s.favoriteTemplateIDs : s.favoriteToolIDs;
    if (favorites.contains(id))
        favorites.removeAll(id);
    else
        favorites.append(id);
    return persist(s);
}

bool LibraryUsageStore::prune(const std::optional<QSet<QString>>& validTemplateIDs, const QSet<QString>& validToolIDs) {
    if (m_mutationsLocked) return false;
    const auto keepOnly = [](QStringList& list, const QSet<QString>& valid) {
        list.removeIf([&valid](const QString& id) { return !valid.contains(id); });
    };
    Snapshot s = currentSnapshot();
    // No value leaves both template lists alone, whereas an empty set would remove every template
    // id.
    if (validTemplateIDs) {
        keepOnly(s.favoriteTemplateIDs, *validTemplateIDs);
        keepOnly(s.recentTemplateIDs, *validTemplateIDs);
    }
    keepOnly(s.favoriteToolIDs, validToolIDs);
    keepOnly(s.recentToolIDs, validToolIDs);
    // keepOnly() only removes and keeps the order, so equal snapshots mean nothing was dropped.
    // That counts as success, without a write or a signal.
    if (s == currentSnapshot()) return true;
    return persist(s);
}

// Does not check the lock, since a locked store is what it has to recover. If the write fails the
// lock stays, and the message becomes that of the write.
bool LibraryUsageStore::resetAfterPersistenceError() {
    const Snapshot empty;
    if (!write(empty)) return false;
    apply(empty);
    m_mutationsLocked = false;
    setPersistenceError(std::nullopt);
    return true;
}

}  // namespace qm
