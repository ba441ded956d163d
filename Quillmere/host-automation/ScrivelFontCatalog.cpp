/*
 * Builds the list of font families offered for the host document and answers lookups in it. scan()
 * and installed() gather faces with fontconfig, from a folder or from the system as well, and hand
 * them to fromFaces(), which merges faces into families, picks a display name and a regular face
 * for each, and sorts the result. The lookups then search that finished list through option().
 * Families are grouped and looked up under canonical equivalence, so precomposed and decomposed
 * Hangul find the same entry. The order of the faces matters, because the first face of a family
 * fixes the name it is listed under.
 */
#include "host-automation/ScrivelFontCatalog.h"

#include "foundation/Text.h"
#include "host-automation/LocalizedStandardOrder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace qm {
namespace {

// A larger desktop entry is skipped, not read in part.
constexpr qint64 kDesktopEntryCap = 64 * 1024;

using FaceNames = ScrivelFontCatalog::FontFace;

// Accepts the language itself or a regional form of it: with "ko" wanted, "ko" and "ko-KR" match
// but "kok" does not, because the prefix test includes the hyphen.
bool languageMatches(const QString& fontLanguage, const QStringList& wanted) {
    for (const auto& lang : wanted)
        if (fontLanguage.compare(lang, Qt::CaseInsensitive) == 0 ||
            fontLanguage.startsWith(lang + '-', Qt::CaseInsensitive))
            return true;
    return false;
}

// Returns an empty string when the pattern has no value at this index, which is how faceOf()
// notices the end of the family names.
QString fcString(FcPattern* pattern, const char* object, int index) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value) return {};
    // The pattern keeps ownership of value, so the text is copied here and outlives the pattern.
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Index 0 supplies the family and PostScript names. The localised name is the first one, in the
// font's own order, whose language matches any wanted language, and stays empty if none does.
FaceNames faceOf(FcPattern* p, const QStringList& languages) {
    FaceNames face{fcString(p, FC_FAMILY, 0), fcString(p, FC_POSTSCRIPT_NAME, 0), {}};
    // The family names come with their languages, index for index.
    for (int n = 0;; ++n) {
        const QString name = fcString(p, FC_FAMILY, n);
        if (name.isEmpty()) break;
        if (languageMatches(fcString(p, FC_FAMILYLANG, n), languages)) {
            face.localizedFamily = name;
            break;
        }
    }
    return face;
}

// Every face of the file as fontconfig reads it with FreeType.
std::vector<FaceNames> facesOf(const QString& path, const QStringList& languages) {
    std::vector<FaceNames> out;
    // The set owns the patterns added to it. faceOf() copies their strings, so destroying the set
    // at the end leaves the returned faces intact.
    FcFontSet* set = FcFontSetCreate();
    if (!set) return out;
    int count = 0;
    const QByteArray file = QFile::encodeName(path);
    // The id of -1 asks for all faces, so a .ttc collection can yield several entries from one
    // file.
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(file.constData()), static_cast<unsigned>(-1), nullptr,
                       &count, set);
    for (int i = 0; i < set->nfont; ++i) out.push_back(faceOf(set->fonts[i], languages));
    FcFontSetDestroy(set);
    return out;
}

// Returns the first Path= value inside the [Desktop Entry] group, trying the applications folders
// in Qt's order. A file without that key does not end the search; the next folder is tried. An
// empty "Path=" does end it and gives an empty string, which the caller has to check for.
std::optional<QString> desktopEntryPath(const QString& entryId) {
    if (entryId.isEmpty()) return std::nullopt;
    for (const auto& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QFile file(dir + '/' + entryId + QStringLiteral(".desktop"));
        // A regular file before it is opened (the entry is often a link to one): opening a pipe
        // would block the start.
        if (!QFileInfo(file).isFile() || file.size() > kDesktopEntryCap || !file.open(QIODevice::ReadOnly)) continue;
        bool inEntry = false;
        for (const auto& raw : QString::fromUtf8(file.read(kDesktopEntryCap)).split('\n')) {
            const QString line = raw.trimmed();
            // Any other group header switches matching off again, so a Path= belonging to a
            // desktop action is not picked up.
            if (line.startsWith('[')) inEntry = line == QStringLiteral("[Desktop Entry]");
            else if (inEntry && line.startsWith(QStringLiteral("Path=")))
                return line.mid(5).trimmed();
        }
    }
    return std::nullopt;
}

}  // namespace

// The desktop entry wins over the profile's install path, but only if it names an existing folder;
// a stale entry falls through to the install path.
std::optional<QString> ScrivelFontCatalog::findSCWApplication(const ScrivelFontProfile& profile) {
    if (auto path = desktopEntryPath(profile.desktopEntryId); path && !path->isEmpty() && QFileInfo(*path).isDir())
        return QDir(*path).absolutePath();
    if (!profile.installPath.isEmpty() && QFileInfo::exists(profile.installPath))
        return QDir(profile.installPath).absolutePath();
    return std::nullopt;
}

// A folder that does not exist gives an empty list.
QStringList ScrivelFontCatalog::fontFiles(const QString& folder) {
    static const QStringList extensions = {"ttf", "otf", "ttc", "dfont"};
    QStringList files;
    // Without QDir::Hidden, hidden files and hidden folders are both left out.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The walk also delivers folders, so the isFile() test keeps out one named like "x.ttf".
        // The suffix is lowercased first, which lets "A.TTF" through.
        if (info.isFile() && extensions.contains(info.suffix().toLower())) files << path;
    }
    std::stable_sort(files.begin(), files.end(), localizedStandardLess);
    return files;
}

// A family without a row in the profile's table is shown under its own name.
QString ScrivelFontCatalog::displayName(const QString& familyName, const ScrivelFontProfile& profile) {
    for (const auto& [family, shown] : profile.displayNames)
        if (text::canonicallyEqual(family, familyName)) return shown;
    return familyName;
}

// Starts at 0, adds for signs of a weight or slant and subtracts for signs of the plain face. For
// the family "HCR Batang", the name "HCRBatang" scores -2, "HCRBatang-Regular" -1 and
// "HCRBatang-Bold" 10.
int ScrivelFontCatalog::regularScore(const QString& postScriptName, const QString& familyName) {
    const QString name = postScriptName.toLower();
    int score = 0;
    for (const char* word : {"bold", "italic", "oblique", "black", "light", "medium", "semibold"})
        if (name.contains(QLatin1String(word))) {
            // Set once however many words match, so a bold italic face scores the same 10 as a
            // bold one.
            score = 10;
            break;
        }
    // Catches weights abbreviated to one letter: a name ending in "-B" gets 3 and loses to a plain
    // name at 0 or below.
    for (const char* end : {"-b", "-l", "-m"})
        if (name.endsWith(QLatin1String(end))) {
            score += 3;
            break;
        }
    // The family name is compared without spaces and in lower case, since PostScript names contain
    // no spaces.
    QString compact = familyName;
    compact.remove(' ');
    if (text::canonicallyEqual(name, compact.toLower())) score -= 2;
    if (name.contains(QLatin1String("regular"))) score -= 1;
    return score;
}

QString ScrivelFontCatalog::preferredRegularName(const QStringList& postScriptNames, const QString& familyName) {
    // The search below dereferences its result, so it needs at least one name.
    if (postScriptNames.isEmpty()) return familyName;
    // The first of the most regular names in the file browser's order (the first met among
    // equals); each name is scored once.
    std::vector<std::pair<int, const QString*>> scored;
    scored.reserve(size_t(postScriptNames.size()));
    // Stores pointers into postScriptNames, which stay valid because the list is not changed
    // before the winner is copied out.
    for (const QString& name : postScriptNames) scored.emplace_back(regularScore(name, familyName), &name);
    return *std::min_element(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first < b.first : localizedStandardLess(*a.second, *b.second);
            })->second;
}

// A lower number sorts earlier. The tests run from the most specific to the least, and their order
// matters: with the Linux profile "HCR Batang" gives 0 and "HCR Dotum" 1, although both also start
// with the series prefix that gives "HCR Batang Ext" its 2. "Hancom Gothic" gives 3, "KoPub Dotum
// Light" 4, and a family that fits no row 10.
int ScrivelFontCatalog::sortPriority(const QString& familyName, const ScrivelFontProfile& profile) {
    const QString name = text::nfc(familyName);
    auto startsWithAny = [&](const QStringList& prefixes) {
        // Empty prefixes are passed over because every string starts with an empty one; an unset
        // profile field would otherwise claim all families.
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const QString& p) { return !p.isEmpty() && name.startsWith(text::nfc(p)); });
    };
    if (!profile.serifFamily.isEmpty() && name == text::nfc(profile.serifFamily)) return 0;
    if (!profile.sansSerifFamily.isEmpty() && name == text::nfc(profile.sansSerifFamily)) return 1;
    if (startsWithAny({profile.seriesPrefix})) return 2;
    if (startsWithAny(profile.makerPrefixes)) return 3;
    if (startsWithAny({profile.fourthPrefix})) return 4;
    if (startsWithAny({QStringLiteral("휴먼"), QStringLiteral("HM")})) return 5;
    if (startsWithAny({QStringLiteral("HY"), QStringLiteral("Yj "), QStringLiteral("YJ ")})) return 6;
    return 10;
}

// Faces of one family may be scattered through the list; they are collected under the position of
// the first one.
ScrivelFontCatalog ScrivelFontCatalog::fromFaces(const ScrivelFontProfile& profile, const std::vector<FontFace>& list) {
    ScrivelFontCatalog catalog({}, profile);
    // Families are told apart under canonical equivalence (precomposed and decomposed Hangul
    // alike): keyed by their NFC form, worked out once per face.
    struct Family {
        QString name;            // as first met
        QStringList postScript;  // its faces' PostScript names
        QString localized;       // the last localised name met; empty when none
    };
    std::map<QString, size_t> byName;
    std::vector<Family> families;  // in the order first met
    for (const auto& face : list) {
        // Both names are required: the family is the grouping key, and the PostScript name is what
        // the regular face is chosen from.
        if (face.family.isEmpty() || face.postScript.isEmpty()) continue;
        // The size before insertion is the index the new family will get, so the push_back must
        // follow directly whenever a key was added. For a known family the stored index is kept.
        const auto [it, added] = byName.try_emplace(text::nfc(face.family), families.size());
        if (added) families.push_back({face.family, {}, {}});
        Family& family = families[it->second];
        // The same face can arrive twice, for instance from the system and from the host's folder,
        // and is listed once.
        if (!std::any_of(family.postScript.begin(), family.postScript.end(),
                         [&](const QString& n) { return text::canonicallyEqual(n, face.postScript); }))
            family.postScript << face.postScript;
        if (!face.localizedFamily.isEmpty()) family.localized = face.localizedFamily;
    }

    // By priority, then by display name; each family's priority is worked out once.
    std::vector<std::pair<int, ScrivelFontOption>> ranked;
    ranked.reserve(families.size());
    // A localised name from the font itself takes precedence over the profile's display name
    // table.
    for (const Family& f : families)
        ranked.emplace_back(sortPriority(f.name, profile),
                            ScrivelFontOption{f.name, !f.localized.isEmpty() ? f.localized : displayName(f.name, profile),
                                              preferredRegularName(f.postScript, f.name)});
    // Families equal in both priority and display name keep the order in which they were first
    // met.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : localizedStandardLess(a.second.displayName, b.second.displayName);
    });
    catalog.m_options.reserve(ranked.size());
    for (auto& r : ranked) catalog.m_options.push_back(std::move(r.second));
    return catalog;
}

// Returns the faces in file order and also registers each file with Qt, so that this process can
// draw with the fonts.
std::vector<ScrivelFontCatalog::FontFace> ScrivelFontCatalog::registerFolder(const QString& folder,
                                                                             const QStringList& languages) {
    std::vector<FontFace> faces;
    for (const auto& file : fontFiles(folder)) {
        for (auto& face : facesOf(file, languages)) faces.push_back(std::move(face));
        QFontDatabase::addApplicationFont(file);  // an error (already registered) changes nothing
    }
    return faces;
}

std::vector<ScrivelFontCatalog::FontFace> ScrivelFontCatalog::installedFaces(const QStringList& languages) {
    std::vector<FontFace> out;
    FcPattern* pattern = FcPatternCreate();
    // The empty pattern matches all fonts, and this set limits which properties are returned.
    // FC_FAMILYLANG has to be among them, or faceOf() could not pair family names with languages.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) out.push_back(faceOf(set->fonts[i], languages));
        FcFontSetDestroy(set);
    }
    // Each object is released only if it was created, so a failed allocation ends in an empty
    // list.
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    // fontconfig lists in no particular order; the file order makes the first family met stable.
    std::stable_sort(out.begin(), out.end(), [](const FontFace& a, const FontFace& b) { return a.family < b.family; });
    return out;
}

ScrivelFontCatalog ScrivelFontCatalog::scan(const ScrivelFontProfile& profile) {
    const auto application = findSCWApplication(profile);
    // With no host found the catalogue has no options and no application path, but keeps the
    // profile.
    if (!application) return ScrivelFontCatalog({}, profile);
    ScrivelFontCatalog catalog = fromFaces(
        profile, registerFolder(QDir(*application).filePath(profile.fontFolder), profile.localizedNameLanguages));
    // fromFaces() does not know the folder, so the path is added afterwards. installed() leaves it
    // unset.
    catalog.m_applicationPath = application;
    return catalog;
}

ScrivelFontCatalog ScrivelFontCatalog::installed(const ScrivelFontProfile& profile, const QString& hostFontFolder) {
    std::vector<FontFace> faces = installedFaces(profile.localizedNameLanguages);
    // The folder's faces come after the system's. For a family in both, the system's face
    // therefore fixes the listed family name, while a localised name from the folder replaces the
    // earlier one.
    if (!hostFontFolder.isEmpty() && QFileInfo(hostFontFolder).isDir())
        for (auto& face : registerFolder(hostFontFolder, profile.localizedNameLanguages)) faces.push_back(std::move(face));
    return fromFaces(profile, faces);
}

// The pointer refers into m_options and is valid only while this catalogue exists unchanged; null
// means the family is not offered.
const ScrivelFontOption* ScrivelFontCatalog::option(const QString& familyName) const {
    for (const auto& o : m_options)
        if (text::canonicallyEqual(o.familyName, familyName)) return &o;
    return nullptr;
}

bool ScrivelFontCatalog::contains(const QString& familyName) const { return option(familyName) != nullptr; }

std::optional<QString> ScrivelFontCatalog::scwFontName(const QString& familyName) const {
    if (const auto* o = option(familyName)) return o->displayName;
    return std::nullopt;
}

// Returns the family as the catalogue spells it, not as the profile does. If no preferred family
// is offered, the first option is used, which is the best ranked one in a catalogue built by
// fromFaces(). Only an empty catalogue gives no value.
std::optional<QString> ScrivelFontCatalog::preferredDefaultFamilyName() const {
    for (const auto& candidate : m_profile.preferredDefaultFamilies)
        if (const auto* o = option(candidate)) return o->familyName;
    if (m_options.empty()) return std::nullopt;
    return m_options.front().familyName;
}

}  // namespace qm
