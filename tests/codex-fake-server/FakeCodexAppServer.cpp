// Test program speaking to the Codex transport and client.
//   --transport <mode>   byte-level behaviours for the transport tests
//   otherwise            an app server following the script "$CODEX_HOME/fake-script.json"
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <algorithm>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {

void writeAll(const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            std::_Exit(9);
        }
        p += n;
        left -= n;
    }
}

// Reads one line of standard input; false at its end.
bool readLine(std::string& line) {
    line.clear();
    char c;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n == 0) return !line.empty();
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (c == '\n') return true;
        line.push_back(c);
    }
}

void waitForEndOfInput() {
    std::string line;
    while (readLine(line)) {}
}

int transportMode(int argc, char** argv) {
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (mode == "two-lines") {
        writeAll("first line\nsecond line\n");
        waitForEndOfInput();
        return 0;
    }
    if (mode == "long-line") {
        const int size = argc > 3 ? std::atoi(argv[3]) : 200000;
        writeAll(QByteArray(size, 'x') + '\n');
        waitForEndOfInput();
        return 0;
    }
    if (mode == "exit") {
        writeAll("last words\n");
        return 3;
    }
    if (mode == "ignores-stop") {
        // Deaf to SIGTERM and to the end of its input; it leaves by itself after a minute, so a
        // test that never kills it leaves nothing behind for long.
        ::signal(SIGTERM, SIG_IGN);
        writeAll("ready\n");
        waitForEndOfInput();
        for (int i = 0; i < 600; ++i) ::usleep(100000);
        return 0;
    }
    if (mode == "echo") {
        std::string line;
        while (readLine(line)) writeAll(QByteArray::fromStdString(line) + '\n');
        return 0;
    }
    if (mode == "report") {
        // Its view of the launch: arguments, environment, working folder, standard error.
        QJsonArray args;
        for (int i = 0; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
        QJsonObject env;
        for (char** e = environ; *e; ++e) {
            const QByteArray entry(*e);
            const qsizetype eq = entry.indexOf('=');
            env.insert(QString::fromUtf8(entry.left(eq)), QString::fromUtf8(entry.mid(eq + 1)));
        }
        char cwd[4096] = {};
        if (!::getcwd(cwd, sizeof cwd)) cwd[0] = 0;
        char err[4096] = {};
        const ssize_t n = ::readlink("/proc/self/fd/2", err, sizeof err - 1);
        if (n > 0) err[n] = 0;
        struct sigaction pipeAction {};
        ::sigaction(SIGPIPE, nullptr, &pipeAction);
        QJsonObject report{{"arguments", args}, {"environment", env}, {"cwd", QString::fromLocal8Bit(cwd)}, {"stderr", QString::fromLocal8Bit(err)}, {"sigpipeDefault", pipeAction.sa_handler == SIG_DFL}, {"fd3Open", ::fcntl(3, F_GETFD) != -1}};
        writeAll(QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n');
        waitForEndOfInput();
        return 0;
    }
    return 2;
}

}  // namespace

int appServerMode();

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--transport") == 0) return transportMode(argc, argv);
    return appServerMode();
}

// Each request's answer comes from the script: "methods" maps a method to one step or a
// list of steps used in turn (the last repeats). A step may hold "result" or "error" (the
// reply), "lines" (raw text lines written before the reply), "notifications" (objects
// written after it), "silent" (no reply), "exit" (end at once with that status) and
// "unterminated" (that many bytes without a line feed). Every line received is logged to
// "$CODEX_HOME/fake-log.jsonl"; "initialize" answers by itself.
int appServerMode() {
    const QString home = qEnvironmentVariable("CODEX_HOME");
    QJsonObject script;
    {
        QFile f(home + "/fake-script.json");
        if (f.open(QIODevice::ReadOnly)) script = QJsonDocument::fromJson(f.readAll()).object();
    }
    QFile log(home + "/fake-log.jsonl");
    log.open(QIODevice::WriteOnly | QIODevice::Append);
    const QJsonObject methods = script["methods"].toObject();
    QHash<QString, int> used;
    auto writeJson = [](const QJsonObject& o) { writeAll(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n'); };
    for (const auto& line : script["greeting"].toArray()) writeAll(line.toString().toUtf8() + '\n');
    std::string raw;
    while (readLine(raw)) {
        const QByteArray bytes = QByteArray::fromStdString(raw);
        log.write(bytes + '\n');
        log.flush();
        const QJsonObject message = QJsonDocument::fromJson(bytes).object();
        const QString method = message["method"].toString();
        if (!message.contains("id")) continue;  // notifications and our refusals need no answer
        if (method.isEmpty()) continue;
        const QJsonValue id = message["id"];
        QJsonObject step;
        const QJsonValue entry = methods[method];
        if (entry.isArray()) {
            const QJsonArray steps = entry.toArray();
            const int n = used[method]++;
            if (!steps.isEmpty()) step = steps[std::min<qsizetype>(n, steps.size() - 1)].toObject();
        } else if (entry.isObject()) {
            step = entry.toObject();
        } else if (method == "initialize") {
            step = QJsonObject{{"result", QJsonObject{{"userAgent", "fake"}}}};
        } else {
            step = QJsonObject{{"error", QJsonObject{{"code", -32601}, {"message", "unknown method"}}}};
        }
        if (step.contains("exit")) return step["exit"].toInt();
        for (const auto& l : step["lines"].toArray()) writeAll(l.toString().toUtf8() + '\n');
        if (step.contains("unterminated")) writeAll(QByteArray(step["unterminated"].toInt(), 'u'));
        if (!step["silent"].toBool()) {
            QJsonObject reply{{"id", id}};
            if (step.contains("error")) reply["error"] = step["error"];
            else reply["result"] = step["result"];
            writeJson(reply);
        }
        for (const auto& n : step["notifications"].toArray()) writeJson(n.toObject());
    }
    return 0;
}
