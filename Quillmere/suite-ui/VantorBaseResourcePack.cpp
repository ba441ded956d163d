/*
 * Takes base data files out of an archive and installs one application's share of them. read
 * checks the file and decodes it, write checks the contents against the resource table and writes
 * the files, and install runs both into a fresh UUID folder before switching the "active" pointer
 * file to it. activeDirectory follows that pointer, and resourceURL finds a file in a given
 * folder. Bindings refer to blobs by digest, so several paths can share one blob.
 */
#include "suite-ui/VantorBaseResourcePack.h"

#include "suite-ui/VantorPackTypeIdentifier.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"
#include "foundation/PlistReader.h"
#include "foundation/StaleTemporaries.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include <map>
#include <set>

namespace qm {

namespace {

using plist::PlistError;
using plist::PlistNode;
using plist::PlistType;

// Throws PlistError so that read reports a missing key the same way as a malformed list.
PlistNode required(const PlistNode& dict, const char* key) {
    auto node = dict.find(QString::fromLatin1(key));
    if (!node) throw PlistError("missing key");
    return *node;
}

// Every row of both applications, as "<application>/<path>".
const std::set<QString>& expectedBindingKeys() {
    static const std::set<QString> keys = [] {
        std::set<QString> out;
        for (auto app : {VantorBaseResourceApp::scrivel, VantorBaseResourceApp::foliomere})
            for (const auto& row : vantorBaseResourceRows(app)) out.insert(rawValue(app) + u'/' + row.path);
        return out;
    }();
    return keys;
}

bool isJsonObject(const QByteArray& data) {
    try {
        return json::parse(data).type() == json::JsonType::Object;
    } catch (const json::JsonDecodeError&) {
        return false;
    }
}

// lstat does not follow links, so a link to a directory answers false.
bool isRealDirectory(const QString& path) {
    try {
        return files::lstatStatus(path).kind == files::FileKind::Directory;
    } catch (const files::FileError&) {
        return false;
    }
}

}  // namespace

// Checks only structure, types and application names. Counts, sizes and digests are left to write,
// so a decoded pack is not yet a verified one.
VantorBaseResourcePack VantorBaseResourcePack::decode(const PlistNode& node,
                                                      std::shared_ptr<const plist::PlistDocument> backing) {
    if (!node.is(PlistType::Dictionary)) throw PlistError("base resources are not a dictionary");
    VantorBaseResourcePack pack;
    pack.version = required(node, "version").toInt();
    // One more than an archive may hold is enough for write() to refuse the count.
    const uint64_t keep = expectedBindingKeys().size() + 1;
    const PlistNode bindings = required(node, "bindings");
    if (!bindings.is(PlistType::Array)) throw PlistError("bindings are not an array");
    // With 14 rows in the two tables keep is 15, and 15 bindings fail write's test for exactly 14.
    pack.bindings = plist::decodeLeadingElements<Binding>(bindings, keep, [](const PlistNode& b) {
        if (!b.is(PlistType::Dictionary)) throw PlistError("binding is not a dictionary");
        Binding binding;
        binding.app = required(b, "app").toString();
        if (!vantorBaseResourceAppFromRawValue(binding.app)) throw PlistError("unknown application");
        binding.path = required(b, "path").toString();
        binding.sha256 = required(b, "sha256").toString();
        return binding;
    });
    const PlistNode blobs = required(node, "blobs");
    if (!blobs.is(PlistType::Array)) throw PlistError("blobs are not an array");
    pack.blobs = plist::decodeLeadingElements<Blob>(blobs, keep, [](const PlistNode& b) {
        if (!b.is(PlistType::Dictionary)) throw PlistError("blob is not a dictionary");
        Blob blob;
        blob.sha256 = required(b, "sha256").toString();
        blob.data = required(b, "data").toData();
        return blob;
    });
    // The pack shares ownership of the document, which therefore lives on after read returns.
    pack.m_backing = std::move(backing);
    return pack;
}

// Everything is checked, including the other application's bindings, before the folder is made, so
// a refused pack writes nothing.
void VantorBaseResourcePack::write(VantorBaseResourceApp app, const QString& folder) const {
    const auto& expected = expectedBindingKeys();
    if (version != 1 || bindings.size() != expected.size() || blobs.empty() || blobs.size() > expected.size())
        throw ImportError();
    std::set<QString> keys;
    for (const Binding& b : bindings) keys.insert(b.app + u'/' + b.path);
    // Together with the count above this also rules out duplicates: a repeated pair among 14
    // bindings would leave only 13 keys.
    if (keys != expected) throw ImportError();

    // Sizes before digests and parsing, so an oversized blob costs nothing.
    std::map<QString, const QByteArray*> byDigest;
    qsizetype total = 0;
    for (const Blob& blob : blobs) {
        const qsizetype size = blob.data.size();
        if (size < 1 || size > kMaxBlobBytes || total + size > kMaxTotalBlobBytes) throw ImportError();
        total += size;
        // A digest must lead to one blob, so a second blob with the same digest is refused even if
        // its bytes are equal.
        if (byDigest.count(blob.sha256)) throw ImportError();
        if (sha256Hex(blob.data) != blob.sha256) throw ImportError();
        if (!isJsonObject(blob.data)) throw ImportError();
        byDigest.emplace(blob.sha256, &blob.data);
    }
    std::set<QString> bound;
    for (const Binding& b : bindings) bound.insert(b.sha256);
    std::set<QString> stored;
    for (const auto& entry : byDigest) stored.insert(entry.first);
    // Equality works both ways: a binding without its blob and a blob that no binding uses are
    // both refused.
    if (bound != stored) throw ImportError();

    files::makeDirectory(folder, 0700);
    const QString appName = rawValue(app);
    for (const auto& row : vantorBaseResourceRows(app)) {
        const Binding* binding = nullptr;
        for (const Binding& b : bindings)
            if (b.app == appName && b.path == row.path) {
                binding = &b;
                break;
            }
        if (!binding) throw ImportError();
        auto blob = byDigest.find(binding->sha256);
        if (blob == byDigest.end()) throw ImportError();
        // The file name comes from the table and not from the archive, and it is the name
        // resourceURL later looks for.
        files::writeNew(folder + u'/' + row.name + QStringLiteral(".json"), *blob->second, 0600);
    }
}

VantorBaseResourcePack VantorBaseResourcePack::read(const QString& path) {
    // lstat makes a link fail the test for a regular file. A path that cannot be examined throws a
    // FileError instead of an ImportError.
    const files::FileStatus status = files::lstatStatus(path);
    if (status.kind != files::FileKind::Regular || status.size < 1 || status.size > kMaxArchiveFileBytes)
        throw ImportError();
    QByteArray bytes;
    try {
        bytes = files::readCapped(path, kMaxArchiveFileBytes);
    } catch (const files::FileError& e) {
        if (e.errnoValue() == EFBIG) throw ImportError();  // grew beyond the limit while being read
        throw;
    }
    try {
        auto document = std::make_shared<const plist::PlistDocument>(std::move(bytes));
        const PlistNode root = document->root();
        if (!root.is(PlistType::Dictionary)) throw ImportError();
        const QString format = required(root, "format").toString();
        const int64_t archiveVersion = required(root, "version").toInt();
        std::optional<VantorBaseResourcePack> resources;
        if (auto node = root.find(QStringLiteral("baseResources"))) resources = decode(*node, document);
        // An archive without base resources is refused here along with a wrong format or version.
        if (format != QLatin1String(kVantorPackTypeIdentifier) || archiveVersion != 1 || !resources) throw ImportError();
        return std::move(*resources);
    } catch (const PlistError&) {
        throw ImportError();
    }
}

void VantorBaseResourcePack::install(const QString& archivePath, VantorBaseResourceApp app, const QString& root) {
    // Reading comes first, so an archive that fails to decode leaves the root untouched.
    const VantorBaseResourcePack pack = read(archivePath);
    files::makeDirectories(root, 0700);
    if (files::lstatStatus(root).kind != files::FileKind::Directory) throw ImportError();
    // Must be read before the pointer is rewritten, or the name of the folder to remove would be
    // lost.
    const std::optional<QString> previous = activeDirectory(root);
    const QString name = newUuidString();
    const QString folder = root + u'/' + name;
    // A failed cleanup is swallowed so that the error that stopped the install is the one
    // rethrown.
    auto discard = [&folder] {
        try {
            files::removeRecursively(folder);
        } catch (const files::FileError&) {
        }
    };
    try {
        pack.write(app, folder);
        // The switch comes last: until the pointer is replaced, activeDirectory still answers the
        // previous folder, which stays complete.
        files::writeAtomically(root + QStringLiteral("/active"), name.toUtf8(), {0600});
    } catch (...) {
        discard();
        throw;
    }
    // The new folder is already active, so failing to delete the old one does not fail the
    // install; a later install can collect it as a leftover.
    if (previous && *previous != folder) {
        try {
            files::removeRecursively(*previous);
        } catch (const files::FileError&) {
        }
    }
    removeLeftovers(root, name);
}

// Installs cut short before this run leave a folder the pointer never named and copies of the
// pointer: both go after the next install. Only real folders named by a UUID; links stay.
void VantorBaseResourcePack::removeLeftovers(const QString& root, const QString& active) {
    files::removeStaleTemporaries(root + QStringLiteral("/active"));
    // Times are compared in whole seconds with one second of margin. For a process started at
    // second 1000 the limit is 999: a folder last changed at 998 may go, one from 999 or later
    // stays, as another running install might own it.
    const qint64 started = files::processStartTime().toSecsSinceEpoch() - 1;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == active || !parseUuid(name)) continue;
        const QString folder = root + u'/' + name;
        // QDir lists links to directories as well, so lstat is needed to tell them from real
        // folders.
        struct stat st {};
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_mtim.tv_sec >= started)
            continue;
        try {
            files::removeRecursively(folder);
        } catch (const files::FileError&) {
        }
    }
}

std::optional<QString> VantorBaseResourcePack::activeDirectory(const QString& root) {
    const QString pointer = root + QStringLiteral("/active");
    try {
        const files::FileStatus status = files::lstatStatus(pointer);
        // A UUID with its hyphens is 36 characters, so a pointer with a trailing newline, 37
        // bytes, is refused.
        if (status.kind != files::FileKind::Regular || status.size != 36) return std::nullopt;
        const QByteArray bytes = files::readCapped(pointer, 36);
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() != bytes) return std::nullopt;  // not UTF-8
        const auto uuid = parseUuid(text);
        // The text must already be in the canonical form that parseUuid returns. Since it becomes
        // part of a path, this also keeps out slashes and dots.
        if (!uuid || *uuid != text) return std::nullopt;
        // The folder itself is not checked for existence here; resourceURL does that.
        return root + u'/' + text;
    } catch (const files::FileError&) {
        return std::nullopt;
    }
}

std::optional<QString> VantorBaseResourcePack::resourceURL(const QString& name, VantorBaseResourceApp app,
                                                           const QString& directory) {
    bool known = false;
    for (const auto& row : vantorBaseResourceRows(app)) known = known || row.name == name;
    // The name must belong to this application's table before it is put into a path: "BibleKRV" is
    // known for scrivel but gives nothing for foliomere.
    if (!known || !isRealDirectory(directory)) return std::nullopt;
    const QString file = directory + u'/' + name + QStringLiteral(".json");
    try {
        if (files::lstatStatus(file).kind != files::FileKind::Regular) return std::nullopt;
    } catch (const files::FileError&) {
        return std::nullopt;
    }
    return file;
}

}  // namespace qm
