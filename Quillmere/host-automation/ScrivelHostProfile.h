#pragma once
// How the host word processor is recognised on this desktop, and how long it may take to
// answer. All of it is configuration: the shape of the recognition rule is fixed, the
// values are not.
#include "platform/RunningApps.h"
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace qm {

// Where the host's own "붙이기" and "복사하기" buttons sit relative to the focused document.
enum class ScrivelCanvasLayout {
    // Buttons directly in a standard window; the focus on the document's scroll area.
    documentWindow,
    // Linux toolkits: the focus on the text area itself, the buttons in a toolbar that sits
    // directly in the window.
    windowToolbar,
    // The host has no such buttons: pastes go only through the editor and the paste key.
    none,
};

// Where the host shows the line spacing of the paragraph at the cursor.
enum class ScrivelLineSpacingSource {
    // A percent field in the formatting toolbar (ScrivelLineSpacingReader's toolbar walk).
    toolbar,
    // A text attribute of the editor at the insertion point (lineSpacingAttribute), for hosts
    // whose toolbar shows no such value (LibreOffice Writer reports "line-height").
    textAttributes,
};

struct ScrivelHostProfile {
    // The configuration name of the profile ("scrivel", "libreoffice-writer", "test-host").
    QString name = QStringLiteral("scrivel");
    // The host product's name as the user knows it, for messages that name it.
    QString displayName = QStringLiteral("Orvane Office SCW");

    // Compared in lower case with RunningApp::identifier (the desktop file id).
    QString bundleIdentifier = QStringLiteral("com.orvaneoffice.scw");
    // The identifier family of the maker's word processors; such an application is the
    // host only when its name is one of applicationNames().
    QString identifierPrefix = QStringLiteral("com.orvaneoffice.");
    // The host application's name and its English product name.
    QString applicationName = QStringLiteral("orvane office scw");
    QString productName = QStringLiteral("scrivel");

    // What the Linux backends key on to find the host's process, windows and
    // accessibility application.
    QString processName = QStringLiteral("scw");
    QString windowClass = QStringLiteral("Scw");
    QString accessibilityApplicationName = QStringLiteral("scw");

    // The host's own XHTML clipboard type.
    QString xhtmlPasteboardType = QStringLiteral("com.orvaneoffice.scw.xhtmlclip.1");
    // The host's own clipboard type for a copy from its editor; a copy without it did not
    // come from the host. A type with parameters ("type;name=...") matches by its base.
    QString nativePasteboardType = QStringLiteral("com.orvaneoffice.scw.xhtmlclip.1");
    bool isNativePasteboardType(const QString& type) const;
    // The clipboard types the host reads a styled paste from, best first.
    QStringList pasteboardTypes{QStringLiteral("public.rtf"), QStringLiteral("public.html"),
                                QStringLiteral("public.utf8-plain-text")};
    // Where the host keeps fonts of its own besides the system's (empty: none).
    QString fontFolder;
    ScrivelLineSpacingSource lineSpacingSource = ScrivelLineSpacingSource::toolbar;
    // With textAttributes: the attribute holding the line height, e.g. "160%".
    QString lineSpacingAttribute = QStringLiteral("line-height");
    // A text attribute of the editor naming the paragraph style at the insertion point, for
    // hosts that paste their own clipboard document (empty: not read).
    QString paragraphStyleAttribute;
    ScrivelCanvasLayout canvasLayout = ScrivelCanvasLayout::documentWindow;
    // Whether the process name and window class alone identify the host (X11 desktops,
    // where no application identifier exists).
    bool recognisesByProcess = false;

    // Every accessibility call gets at most this long; one that runs out counts as missing,
    // so a host that stops answering cannot hold the program.
    std::chrono::milliseconds accessibilityCallTimeout{1000};

    // "스크리벨", "scw" and the two configured names, all in lower case.
    QStringList applicationNames() const;

    // Whether one running application is the host: a positive identifier that is not
    // ownPid, an identifier that is the host's or has the maker's prefix together with one
    // of the names, and not terminated. With recognisesByProcess (on X11 the identifier is
    // only the process name) a process named processName (as the kernel shortens it, 15 bytes) whose
    // window class is windowClass (any case; any class when empty) is the host as well.
    bool recognises(const RunningApp& app, int64_t ownPid) const;

    // The profiles this program knows by name.
    static ScrivelHostProfile scrivel() { return {}; }
    static ScrivelHostProfile libreOfficeWriter();
    static ScrivelHostProfile testHost();
    static std::optional<ScrivelHostProfile> named(const QString& name);
};

}  // namespace qm
