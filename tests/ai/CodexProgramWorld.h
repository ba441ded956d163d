#pragma once
// A client over the real transport and launch configuration in a temporary root, running
// the stand-in app server (or, where a test asks for it, the real Codex program).
#include "ai/codex/CodexAppServerClient.h"
#include "foundation/Json.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::testing {

struct CodexProgramWorld {
    QTemporaryDir dir;
    QString root() const { return dir.path() + "/ChatGPTConnection"; }
    QString runtime() const { return root() + "/Runtime"; }
    QString workspace() const { return root() + "/Workspace"; }

    // The stand-in reads its script from its CODEX_HOME ("Runtime").
    void writeScript(const QByteArray& json) const {
        for (const QString& p : {root(), runtime()}) {
            QDir().mkpath(p);
            ::chmod(QFile::encodeName(p).constData(), 0700);
        }
        QFile f(runtime() + "/fake-script.json");
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(json);
    }
    // The lines the stand-in received, in order.
    QList<QByteArray> received() const {
        QFile f(runtime() + "/fake-log.jsonl");
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> out = f.readAll().split('\n');
        if (!out.isEmpty() && out.back().isEmpty()) out.pop_back();
        return out;
    }
    bool workspaceIsEmpty() const {
        return QDir(workspace()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Whether any process still works in "Workspace" (the child and anything it started);
    // waits up to five seconds for them to end.
    bool childrenGone() const {
        const QByteArray target = QFile::encodeName(workspace());
        for (int attempt = 0; attempt < 500; ++attempt) {
            bool found = false;
            for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (!pid.front().isDigit()) continue;
                char buffer[4096];
                const ssize_t n = ::readlink(QFile::encodeName("/proc/" + pid + "/cwd").constData(), buffer, sizeof buffer);
                if (n > 0 && QByteArray(buffer, n) == target) found = true;
            }
            if (!found) return true;
            QThread::msleep(10);
        }
        return false;
    }
    std::unique_ptr<CodexAppServerClient> client(CodexTimeLimits limits = {}, QStringList loginHosts = {}) const {
        CodexAppServerClient::Options o;
        o.root = root();
        o.limits = limits;
        o.loginHosts = loginHosts;
        QProcessEnvironment env;
        env.insert("HOME", dir.path());
        env.insert("LANG", "C.UTF-8");
        o.environment = env;
        return std::make_unique<CodexAppServerClient>(std::move(o));
    }
};

}  // namespace qm::testing
