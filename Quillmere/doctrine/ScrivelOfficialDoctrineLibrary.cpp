/*
 * Finds the first complete text among several places and publishes it with its parts, selection
 * and fetch time. reload() asks the process-wide cache first and otherwise calls load(), which
 * walks candidates() in order of preference, fills the cache and refreshes the backup. install()
 * then hands the result to the object and emits the signals. The cache is shared between library
 * objects and guarded by one mutex, while the other state belongs to the single object.
 */
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"

#include "doctrine/OfficialDoctrineBuildConfig.h"
#include "doctrine/ScrivelOfficialDoctrineEdition.h"
#include "foundation/Files.h"
#include "foundation/StaleTemporaries.h"
#include "sermon-data/PackResourceLookup.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <mutex>

namespace qm {

// Handed out only as a pointer to const, since several libraries with the same bundle may share
// one instance through the cache.
struct ScrivelOfficialDoctrineLibrary::Loaded {
    ScrivelOfficialDoctrineEdition edition;
    std::vector<ScrivelOfficialDoctrineSection> sections;
};

namespace {

const QString fileName = QString::fromLatin1(ScrivelOfficialDoctrineEdition::fileName);

std::mutex cacheMutex;

QString cacheKey(const ResourceBundle& bundle) {
    // The null character keeps the pieces apart: without it, "a" with root "bc" and "ab" with root
    // "c" would give the same key.
    return bundle.identity() + QChar(0) + bundle.roots().join(QChar(0));
}

std::optional<QByteArray> readIfPossible(const QString& path) {
    try {
        // Only file errors count as "not there"; other exceptions pass through to the caller.
        return files::readCapped(path, ScrivelOfficialDoctrineEdition::maximumFileBytes);
    } catch (const files::FileError&) {
        return std::nullopt;
    }
}

// Keeps a copy of the accepted file; failures leave the load as it is.
void writeBackup(const QString& path, const QByteArray& accepted) {
    try {
        files::makeDirectories(QFileInfo(path).absolutePath(), 0700);
    } catch (const files::FileError&) {
    }
    // A missing or unreadable backup yields no value, which differs from the accepted bytes, so it
    // is written anew. An identical one is left untouched.
    if (readIfPossible(path) == accepted) return;
    try {
        files::WriteOptions options;
        options.mode = 0600;
        files::writeAtomically(path, accepted, options);
    } catch (const files::FileError&) {
    }
    files::removeStaleTemporaries(path);
}

}  // namespace

// Process-wide: one accepted text per bundle (its identity and roots) for the whole run.
std::map<QString, std::shared_ptr<const ScrivelOfficialDoctrineLibrary::Loaded>>& ScrivelOfficialDoctrineLibrary::sharedCache() {
    // The map comes back without a lock; a caller must hold cacheMutex for as long as it uses it.
    static std::map<QString, std::shared_ptr<const Loaded>> c;
    return c;
}

ScrivelOfficialDoctrineLibrary::ScrivelOfficialDoctrineLibrary(ResourceBundle bundle,
                                                               std::optional<QString> backupDirectory,
                                                               Environment environment, QObject* parent)
    : QObject(parent), m_bundle(std::move(bundle)), m_environment(std::move(environment)) {
    if (!m_environment.packs) m_environment.packs = std::make_shared<NoPackResources>();
    if (backupDirectory)
        m_backupPath = QDir(*backupDirectory).filePath(fileName);
    else if (m_bundle.isMain() && !m_environment.supportDirectory.isEmpty())
        m_backupPath = QDir(m_environment.supportDirectory).filePath(QStringLiteral("Doctrine/") + fileName);
    // Copies of the backup from writes cut short before this run.
    if (m_backupPath) files::removeStaleTemporaries(*m_backupPath);
    // No slot can be connected yet, so the creator reads the outcome from the getters.
    reload();
}

ScrivelOfficialDoctrineLibrary::~ScrivelOfficialDoctrineLibrary() = default;

QUrl ScrivelOfficialDoctrineLibrary::officialIndexURL() { return QUrl(QStringLiteral(QM_DOCTRINE_INDEX_URL)); }
QString ScrivelOfficialDoctrineLibrary::publisherHost() { return QStringLiteral(QM_DOCTRINE_PUBLISHER_HOST); }

bool ScrivelOfficialDoctrineLibrary::hasPublisherAddress() {
    // The domains reserved for examples never name a real publisher.
    const QString host = publisherHost().toLower();
    // The leading point limits the match to whole labels: "a.test" is reserved, "contest" is not.
    for (const char* reserved : {"example.org", "example.com", "example.net", "example", "invalid", "test"})
        if (host == QLatin1String(reserved) || host.endsWith(QLatin1Char('.') + QLatin1String(reserved))) return false;
    return true;
}
QString ScrivelOfficialDoctrineLibrary::churchBodyName() { return QStringLiteral(QM_DOCTRINE_CHURCH_BODY); }

const std::vector<ScrivelOfficialDoctrineSection>& ScrivelOfficialDoctrineLibrary::sections() const {
    static const std::vector<ScrivelOfficialDoctrineSection> none;
    // The reference leads into m_loaded, or to a shared empty list before a success; fetch it
    // again after a reload.
    return m_loaded ? m_loaded->sections : none;
}

const std::vector<ScrivelOfficialDoctrineArticle>& ScrivelOfficialDoctrineLibrary::articles() const {
    static const std::vector<ScrivelOfficialDoctrineArticle> none;
    return m_loaded ? m_loaded->edition.articles : none;
}

void ScrivelOfficialDoctrineLibrary::setSelectedArticleID(std::optional<int> id) {
    // Emitted even when the id is the same as before; the id is not checked against the parts.
    m_selectedArticleID = id;
    emit selectedArticleIDChanged();
}

std::vector<QString> ScrivelOfficialDoctrineLibrary::candidates() const {
    std::vector<QString> out;
    // The folder outranks the root: with roots A and B, both are tried under "Resources/Doctrine/"
    // before either is tried under "Doctrine/".
    for (const QString& folder : {QStringLiteral("Resources/Doctrine/"), QStringLiteral("Doctrine/"), QString()})
        for (const QString& root : m_bundle.roots()) out.push_back(QDir(root).filePath(folder + fileName));
    if (m_bundle.isMain())
        if (auto pack = m_environment.packs->baseResourcePath(
                QString::fromLatin1(ScrivelOfficialDoctrineEdition::resourceName)))
            out.push_back(*pack);
    // Must stay last, because load() recognises the backup by its position.
    if (m_backupPath) out.push_back(*m_backupPath);
    return out;
}

std::shared_ptr<const ScrivelOfficialDoctrineLibrary::Loaded> ScrivelOfficialDoctrineLibrary::load() {
    const auto list = candidates();
    const QString host = publisherHost();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto bytes = readIfPossible(list[i]);
        // An unreadable, malformed or incomplete candidate only passes the turn to the next one.
        if (!bytes) continue;
        ScrivelOfficialDoctrineEdition edition;
        try {
            edition = ScrivelOfficialDoctrineEdition::decode(*bytes);
        } catch (const std::exception&) {
            continue;
        }
        if (!edition.isCompleteOfficialText(host)) continue;

        // The first complete text decides: a part check failure ends the search.
        auto sections = edition.sections();
        if (!sections) return nullptr;
        auto loaded = std::make_shared<Loaded>(Loaded{std::move(edition), std::move(*sections)});
        {
            std::lock_guard lock(cacheMutex);
            sharedCache()[cacheKey(m_bundle)] = loaded;
        }
        // With four candidates the backup is at index 3. Text that came from there need not be
        // copied back.
        const bool fromBackup = m_backupPath && i + 1 == list.size();
        // The bytes are stored as they were read, so the backup goes through the same checks when
        // it is loaded later.
        if (m_backupPath && !fromBackup) writeBackup(*m_backupPath, *bytes);
        return loaded;
    }
    return nullptr;
}

void ScrivelOfficialDoctrineLibrary::reload() {
    std::shared_ptr<const Loaded> loaded;
    {
        // The lock ends with this block because load() takes the same mutex, which is not
        // recursive; holding it on would deadlock. Two libraries may therefore both load, and the
        // later one replaces the cache entry.
        std::lock_guard lock(cacheMutex);
        if (auto it = sharedCache().find(cacheKey(m_bundle)); it != sharedCache().end()) loaded = it->second;
    }
    if (!loaded) loaded = load();
    if (!loaded) {
        // Only the notice changes here; text, selection and fetch time stay as they were.
        m_notice = QString::fromUtf16(failureNotice);
        emit noticeChanged();
        return;
    }
    install(std::move(loaded));
}

void ScrivelOfficialDoctrineLibrary::install(std::shared_ptr<const Loaded> loaded) {
    // Set before any signal, as sections() and articles() read from it. Each signal follows its
    // own change, so a slot on articlesChanged still sees the former selection, fetch time and
    // notice.
    m_loaded = std::move(loaded);
    emit articlesChanged();
    emit sectionsChanged();
    // Each successful reload returns the selection to the first part, whatever was chosen before.
    m_selectedArticleID = m_loaded->sections.empty() ? std::nullopt : std::optional<int>(m_loaded->sections.front().id);
    emit selectedArticleIDChanged();
    m_fetchedAt = m_loaded->edition.fetchedAt;
    emit fetchedAtChanged();
    m_notice.reset();
    emit noticeChanged();
}

}  // namespace qm
