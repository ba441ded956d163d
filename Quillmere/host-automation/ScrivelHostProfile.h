#pragma once
// How the host word processor is recognised on this desktop, and how long it may take to
// answer. All of it is configuration: the shape of the recognition rule is fixed, the
// values are not.
#include "platform/RunningApps.h"
#include <QString>
#include <QStringList>
#include <chrono>

namespace qm {

struct ScrivelHostProfile {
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

    // Every accessibility call gets at most this long; one that runs out counts as missing,
    // so a host that stops answering cannot hold the program.
    std::chrono::milliseconds accessibilityCallTimeout{1000};

    // "스크리벨", "scw" and the two configured names, all in lower case.
    QStringList applicationNames() const;

    // Whether one running application is the host: a positive identifier that is not
    // ownPid, an identifier that is the host's or has the maker's prefix together with one
    // of the names, and not terminated.
    bool recognises(const RunningApp& app, int64_t ownPid) const;
};

}  // namespace qm
