// The floor for start-up and idle memory: a bare Qt main window with one label, of the
// size the application's window opens at (the cost of filling and flushing a window
// grows with its area) and a Korean title and text (so a CJK face is loaded, as any
// Korean window must), and nothing else. QM_BARE_WINDOW_FONT names an interface font to
// draw in (the application's own), for a second peer that loads the same face.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const QString family = qEnvironmentVariable("QM_BARE_WINDOW_FONT"); !family.isEmpty()) {
        QFont font = app.font();
        font.setFamilies({family});
        app.setFont(font);
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("퀼미어"));
    window.setCentralWidget(new QLabel(QStringLiteral("예배 준비 도우미"), &window));
    window.resize(1120, 800);
    window.show();
    return app.exec();
}
