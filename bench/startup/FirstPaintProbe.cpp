// A generic Qt plugin loaded into a program under measurement (QT_QPA_GENERIC_PLUGINS):
// it notes the monotonic time once the first paint of a main window has been flushed,
// optionally waits while the program idles and notes its resident size, then quits.
// The same probe goes into the application and into the bare window, so both are
// measured alike and neither carries code for it.
//   QM_FIRST_PAINT_REPORT   file the lines "painted_ns <n>" and "rss_kib <n>" go to
//   QM_FIRST_PAINT_IDLE_MS  how long to idle after the paint before the resident size
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

long residentKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(f);
    return kib;
}

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window->inherits("QMainWindow")) return false;
        m_seen = true;
        // A zero timer runs after the whole paint pass, including the flush to the window.
        QTimer::singleShot(0, this, [this] { painted(); });
        return false;
    }

private:
    void painted() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        write("painted_ns", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        const int idle = qEnvironmentVariableIntValue("QM_FIRST_PAINT_IDLE_MS");
        if (idle <= 0) return QCoreApplication::quit();
        QTimer::singleShot(idle, this, [this] {
            write("rss_kib", residentKiB());
            QCoreApplication::quit();
        });
    }

    void write(const char* key, long long value) {
        const QByteArray path = qgetenv("QM_FIRST_PAINT_REPORT");
        if (path.isEmpty()) return;
        if (FILE* f = std::fopen(path.constData(), "a")) {
            std::fprintf(f, "%s %lld\n", key, value);
            std::fclose(f);
        }
    }

    bool m_seen = false;
};

}  // namespace

class FirstPaintProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintProbe.json")
public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("qmfirstpaint"), Qt::CaseInsensitive) == 0 ? new FirstPaintProbe : nullptr;
    }
};

#include "FirstPaintProbe.moc"
