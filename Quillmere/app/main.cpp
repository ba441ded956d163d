#include <QApplication>
#include <QMainWindow>
#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("퀼미어"));
    window.resize(1120, 800);
    window.show();
    return app.exec();
}
