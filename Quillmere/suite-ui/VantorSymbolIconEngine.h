#pragma once
// Draws one of the desktop theme's symbolic icons in one colour, at exactly the device
// size it is asked for, and only when asked: a window that shows a symbol at 16 points
// renders one 16-pixel image (32 on a 2x screen), not a set of sizes up front. Images
// are kept in the application's pixmap cache by theme name, colour, size and mode, so
// every icon of the same symbol and colour shares them.
#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QString>

class VantorSymbolIconEngine : public QIconEngine {
public:
    // `source` is the theme icon (loaded once per name by the caller); `themeName` keys the cache.
    VantorSymbolIconEngine(QIcon source, QString themeName, QColor color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QIcon m_source;
    QString m_themeName;
    QColor m_color;
};
