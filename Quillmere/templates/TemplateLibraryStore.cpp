#include "templates/TemplateLibraryStore.h"

#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/Text.h"
#include "templates/TemplateLibraryCoding.h"
#include "templates/TemplateLibraryError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qm {

namespace {

using Kind = TemplateLibraryError::Kind;
namespace coding = TemplateLibraryCoding;

constexpr qsizetype kMaximumNameBytes = 1024;
constexpr qsizetype kMaximumTextBytes = 33554432;
constexpr size_t kMaximumFolders = 2000;
constexpr size_t kMaximumTemplates = 100000;
constexpr size_t kMaximumItems = 256;
constexpr size_t kMaximumTypes = 128;

// UTF-8 length without converting (a preview may hold 32 MiB); an unpaired surrogate
// counts as the three bytes of the replacement character it is written as.
qsizetype utf8Size(const QString& s) {
    qsizetype n = 0;
    const qsizetype count = s.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) n += 1;
        else if (c < 0x800) n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < count && QChar::isLowSurrogate(s[i + 1].unicode())) {
            n += 4;
            ++i;
        } else n += 3;
    }
    return n;
}

// Whether two ids are equal. Sorted rather than hashed: Qt's qHash(QUuid) XORs the fields,
// so ids that differ only in their upper bits (as a file may hold) share one bucket and a
// hashed check of 100,000 ids takes minutes.
bool templateStoreRepeatsAnId(std::vector<QUuid> ids) {
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) != ids.end();
}

bool isBlank(const QString& name) { return text::trimmedWhitespaceAndNewlines(name).isEmpty(); }

void checkName(const QString& name, Kind empty, Kind tooLong) {
    if (isBlank(name)) throw TemplateLibraryError(empty);
    if (utf8Size(name) > kMaximumNameBytes) throw TemplateLibraryError(tooLong);
}

// The path with every link followed, also when the file itself does not exist yet.
QString resolved(const QString& path) {
    QString p = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(p);
        if (!info.isSymLink()) break;
        p = info.symLinkTarget();
    }
    const QFileInfo info(p);
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.path() : folder) + u'/' + info.fileName());
}

// The list a save or migration on this thread is writing, with its round-trip bytes. The
// file store encodes what it is handed; when that is this very list, its bytes are those of
// the round trip (the format is canonical), so the library is not encoded a second time.
struct RoundTrip {
    const TemplateFolderList* folders = nullptr;
    QByteArray bytes;
};
thread_local RoundTrip tRoundTrip;

QByteArray encodeForFile(const TemplateFolderList& folders) {
    if (&folders == tRoundTrip.folders) return tRoundTrip.bytes;
    return coding::encodeLibrary(folders);
}

// Encodes and decodes back; the bytes are offered to the file store until the writer ends.
class ReusedRoundTrip {
public:
    explicit ReusedRoundTrip(const TemplateFolderList& folders) {
        QByteArray bytes = coding::encodeLibrary(folders);
        decoded = coding::decodeLibrary(bytes);
        tRoundTrip = {&decoded, std::move(bytes)};
    }
    ~ReusedRoundTrip() { tRoundTrip = {}; }
    ReusedRoundTrip(const ReusedRoundTrip&) = delete;
    ReusedRoundTrip& operator=(const ReusedRoundTrip&) = delete;
    TemplateFolderList decoded;
};

}  // namespace

TemplateLibraryStore::TemplateLibraryStore(const QString& supportDirectory, Now now, NewUuid newUuid)
    : m_legacyPath(supportDirectory + u'/' + QLatin1String(legacyFileName)),
      m_now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); })),
      m_newUuid(newUuid ? std::move(newUuid) : NewUuid([] { return QUuid::createUuid(); })),
      m_file(
          supportDirectory + u'/' + QLatin1String(fileName), &encodeForFile,
          [](const QByteArray& bytes) { return coding::decodeLibrary(bytes); }, &TemplateLibraryStore::validate,
          maximumSaveBytes) {}

TemplateFolderList TemplateLibraryStore::decodeLibrary(const QByteArray& bytes) { return coding::decodeLibrary(bytes); }
QByteArray TemplateLibraryStore::encodeLibrary(const TemplateFolderList& folders) { return coding::encodeLibrary(folders); }

void TemplateLibraryStore::validate(const TemplateFolderList& folders) {
    if (folders.empty()) throw TemplateLibraryError(Kind::noFolders);
    if (folders.size() > kMaximumFolders) throw TemplateLibraryError(Kind::tooManyFolders);
    size_t templateCount = 0;
    for (const auto& f : folders) templateCount += f.templates.size();
    if (templateCount > kMaximumTemplates) throw TemplateLibraryError(Kind::tooManyTemplates);

    std::vector<QUuid> ids;
    ids.reserve(folders.size());
    for (const auto& f : folders) ids.push_back(f.id);
    if (templateStoreRepeatsAnId(std::move(ids))) throw TemplateLibraryError(Kind::repeatedFolderID);
    // A folder and a template may share an id; templates are unique among themselves.
    ids.clear();
    ids.reserve(templateCount);
    for (const auto& f : folders)
        for (const auto& t : f.templates) ids.push_back(t.id);
    if (templateStoreRepeatsAnId(std::move(ids))) throw TemplateLibraryError(Kind::repeatedTemplateID);

    for (const auto& f : folders) checkName(f.name, Kind::emptyFolderName, Kind::folderNameTooLong);
    for (const auto& f : folders)
        for (const auto& t : f.templates) {
            checkName(t.name, Kind::emptyTemplateName, Kind::templateNameTooLong);
            if (utf8Size(t.preview) > kMaximumTextBytes) throw TemplateLibraryError(Kind::previewTooLarge);
            if (utf8Size(t.text) > kMaximumTextBytes) throw TemplateLibraryError(Kind::textTooLarge);
            if (t.pasteboardItems.size() > kMaximumItems) throw TemplateLibraryError(Kind::tooManyPasteboardItems);
            for (const auto& item : t.pasteboardItems)
                if (item.dataByType.size() > kMaximumTypes) throw TemplateLibraryError(Kind::tooManyPasteboardTypes);
        }
}

TemplateFolderList TemplateLibraryStore::save(const TemplateFolderList& folders) {
    validate(folders);
    // What survives a reload (timestamps to the second) is what the caller keeps.
    ReusedRoundTrip roundTrip(folders);
    m_file.save(roundTrip.decoded);
    return std::move(roundTrip.decoded);
}

TemplateFolderList TemplateLibraryStore::decode(const QString& path, bool enforceTransferLimit) {
    const files::FileStatus status = files::lstatStatus(path);
    if (status.kind == files::FileKind::Missing) throw files::FileError(ENOENT, path, QStringLiteral("no such file"));
    if (status.kind != files::FileKind::Regular) throw TemplateLibraryError(Kind::notARegularFile);
    const qint64 limit = enforceTransferLimit ? transferLimit : restoreReadLimit;
    const Kind tooLarge = enforceTransferLimit ? Kind::importFileTooLarge : Kind::restoreFileTooLarge;
    if (status.size > limit) throw TemplateLibraryError(tooLarge);
    QByteArray bytes;
    try {
        bytes = files::readCapped(path, limit);  // the file may have grown since
    } catch (const files::FileError& e) {
        if (e.errnoValue() == EFBIG) throw TemplateLibraryError(tooLarge);
        throw;
    }
    return decodeTransfer(bytes);
}

TemplateFolderList TemplateLibraryStore::decodeTransfer(const QByteArray& bytes) {
    const json::JsonValue root = coding::parse(bytes);
    std::optional<coding::Backup> backup;
    try {
        backup = coding::decodeBackup(root);
    } catch (const TemplateLibraryError&) {
        // Not an envelope: a bare folder array, whose error is the one reported.
        TemplateFolderList folders = coding::decodeLibrary(root);
        validate(folders);
        return folders;
    }
    if (backup->formatVersion < 1 || backup->formatVersion > 4)
        throw TemplateLibraryError::unsupportedFormatVersion(backup->formatVersion);
    validate(backup->folders);
    return std::move(backup->folders);
}

TemplateLibraryStore::ExportOutcome TemplateLibraryStore::exportLibrary(const TemplateFolderList& folders,
                                                                        const QString& path) const {
    validate(folders);
    // An envelope written over the library (or its lock, backup or kept damaged copies)
    // would make the next start unreadable.
    const QString target = resolved(path), library = resolved(m_file.path());
    if (target == library || target == library + QStringLiteral(".lock") || target == library + QStringLiteral(".backup") ||
        target.startsWith(library + QStringLiteral(".damaged-")))
        throw TemplateLibraryError(Kind::exportOverLibraryFile);
    const QByteArray bytes = coding::encodeBackup({4, m_now(), folders});
    files::writeAtomically(path, bytes, {.mode = 0600});
    return bytes.size() > transferLimit ? ExportOutcome::exceedsImportLimit : ExportOutcome::withinImportLimit;
}

TemplateFolderList TemplateLibraryStore::migrateLegacyData(const QByteArray& legacy) {
    const std::vector<coding::LegacySnippet> snippets = coding::decodeLegacy(legacy);
    const QDateTime now = m_now();
    QSet<QUuid> used;
    TemplateFolder folder{{}, TemplateFolder::defaultFolderName(), {}};
    for (const auto& s : snippets) {
        SavedTemplate t{s.id, s.name, s.text, s.text, {}, now};
        if (s.pasteboard) t.pasteboardItems.emplace_back(*s.pasteboard);
        used.insert(s.id);
        folder.templates.push_back(std::move(t));
    }
    do folder.id = m_newUuid();
    while (used.contains(folder.id));
    const TemplateFolderList library{std::move(folder)};
    validate(library);
    ReusedRoundTrip roundTrip(library);
    // No library file exists here, so nothing is kept aside.
    m_file.restore(roundTrip.decoded);
    return std::move(roundTrip.decoded);
}

TemplateLibraryStore::LoadResult TemplateLibraryStore::loadAndMigrate() {
    auto loaded = m_file.load();
    if (loaded.value) {
        validate(*loaded.value);
        return {std::move(*loaded.value), loaded.recovered};
    }
    if (files::exists(m_legacyPath)) return {migrateLegacyData(files::readCapped(m_legacyPath, restoreReadLimit)), false};
    // Not written: the first save creates the file.
    return {{TemplateFolder{m_newUuid(), TemplateFolder::defaultFolderName(), {}}}, false};
}

}  // namespace qm
