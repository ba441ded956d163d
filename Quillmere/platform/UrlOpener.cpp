#include "platform/UrlOpener.h"

#include <QProcess>

namespace qm {
namespace {

// xdg-open reports a missing handler by its exit status within moments; a handler that is
// found may keep it running (a browser started in the foreground), which counts as opened.
constexpr int kAnswerMilliseconds = 3000;

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        if (!url.isValid()) return false;
        auto* opener = new QProcess;
        opener->setProgram(QStringLiteral("xdg-open"));
        opener->setArguments({QString::fromUtf8(url.toEncoded())});
        opener->setStandardOutputFile(QProcess::nullDevice());
        opener->setStandardErrorFile(QProcess::nullDevice());
        opener->start();
        if (!opener->waitForStarted(kAnswerMilliseconds)) {
            delete opener;
            return false;
        }
        if (opener->waitForFinished(kAnswerMilliseconds)) {
            const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
            delete opener;
            return opened;
        }
        // Left to run; it is deleted when it ends.
        QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
        return true;
    }
};

}  // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener() {
    return std::make_unique<DesktopUrlOpener>();
}

}  // namespace qm
