#include "host-automation/ScrivelHostProfile.h"

namespace qm {

namespace {
// /proc/<pid>/comm holds at most 15 bytes of the executable's name.
constexpr qsizetype kCommLength = 15;

bool sameProcessName(const QString& running, const QString& configured) {
    if (configured.isEmpty() || running.isEmpty()) return false;
    const QByteArray wanted = configured.toUtf8().left(kCommLength);
    return running.toUtf8() == wanted;
}
}  // namespace

QStringList ScrivelHostProfile::applicationNames() const {
    return {QStringLiteral("스크리벨"), QStringLiteral("scw"), applicationName.toLower(), productName.toLower()};
}

bool ScrivelHostProfile::isNativePasteboardType(const QString& type) const {
    if (nativePasteboardType.isEmpty()) return false;
    return type == nativePasteboardType || type.startsWith(nativePasteboardType + QLatin1Char(';'));
}

bool ScrivelHostProfile::recognises(const RunningApp& app, int64_t ownPid) const {
    if (app.pid <= 0 || app.pid == ownPid || app.identifier.isEmpty()) return false;
    const QString identifier = app.identifier.toLower();
    const bool byIdentity = identifier == bundleIdentifier.toLower() || (identifier.startsWith(identifierPrefix.toLower()) && applicationNames().contains(app.localizedName.toLower()));
    const bool byProcess = recognisesByProcess && sameProcessName(app.processName, processName) && (windowClass.isEmpty() || app.windowClass.compare(windowClass, Qt::CaseInsensitive) == 0);
    return (byIdentity || byProcess) && !app.isTerminated;
}

ScrivelHostProfile ScrivelHostProfile::libreOfficeWriter() {
    ScrivelHostProfile p;
    p.name = QStringLiteral("libreoffice-writer");
    p.displayName = QStringLiteral("LibreOffice Writer");
    p.bundleIdentifier = QStringLiteral("libreoffice-writer");
    p.identifierPrefix = QStringLiteral("libreoffice-");
    p.applicationName = QStringLiteral("libreoffice writer");
    p.productName = QStringLiteral("libreoffice");
    // Writer runs inside the office suite's one process; its document windows carry the
    // class "libreoffice-writer" (the Start Center's is "libreoffice-startcenter").
    p.processName = QStringLiteral("soffice.bin");
    p.windowClass = QStringLiteral("libreoffice-writer");
    p.accessibilityApplicationName = QStringLiteral("soffice");
    p.xhtmlPasteboardType = QStringLiteral("application/xhtml+xml");
    // The embedded document Writer offers with every copy from its text.
    p.nativePasteboardType = QStringLiteral("application/x-openoffice-embed-source-xml");
    p.pasteboardTypes = {QStringLiteral("public.rtf"), QStringLiteral("public.html"),
                         QStringLiteral("public.utf8-plain-text")};
    p.fontFolder = QStringLiteral("/usr/lib/libreoffice/share/fonts/truetype");
    p.lineSpacingSource = ScrivelLineSpacingSource::textAttributes;
    p.paragraphStyleAttribute = QStringLiteral("paragraph-style");
    p.canvasLayout = ScrivelCanvasLayout::none;
    p.recognisesByProcess = true;
    // A large document takes a while to publish its paragraphs, and a Writer busy on a
    // loaded two-core machine answers seconds late.
    p.accessibilityCallTimeout = std::chrono::milliseconds(8000);
    return p;
}

ScrivelHostProfile ScrivelHostProfile::testHost() {
    ScrivelHostProfile p;
    p.name = QStringLiteral("test-host");
    p.displayName = QStringLiteral("Quillmere Test Host");
    p.bundleIdentifier = QStringLiteral("quillmere_test_host");
    p.identifierPrefix = QStringLiteral("quillmere_test_host.");
    p.applicationName = QStringLiteral("quillmeretesthost");
    p.productName = QStringLiteral("quillmere test host");
    p.processName = QStringLiteral("quillmere_test_host");
    p.windowClass = QString();  // Qt's class differs between platform plugins
    p.accessibilityApplicationName = QStringLiteral("QuillmereTestHost");
    p.xhtmlPasteboardType = QStringLiteral("application/xhtml+xml");
    p.nativePasteboardType = QStringLiteral("application/x-quillmere-test-host-fragment");
    p.pasteboardTypes = {QStringLiteral("public.html"), QStringLiteral("public.utf8-plain-text")};
    // Qt's AT-SPI bridge passes on only a fixed list of text attributes, without the line
    // height, so the test host shows it in its toolbar.
    p.lineSpacingSource = ScrivelLineSpacingSource::toolbar;
    p.canvasLayout = ScrivelCanvasLayout::windowToolbar;
    p.recognisesByProcess = true;
    p.accessibilityCallTimeout = std::chrono::milliseconds(8000);  // as Writer's
    return p;
}

std::optional<ScrivelHostProfile> ScrivelHostProfile::named(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("scrivel")) return scrivel();
    if (key == QLatin1String("libreoffice-writer")) return libreOfficeWriter();
    if (key == QLatin1String("test-host")) return testHost();
    return std::nullopt;
}

}  // namespace qm
