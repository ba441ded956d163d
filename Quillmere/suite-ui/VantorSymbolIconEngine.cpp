/*
 * Renders a theme icon as a single-colour image and reuses the result through the application's
 * pixmap cache. Painting converts the target rectangle to device pixels and asks for a pixmap of
 * that size; on a cache miss the source shape is drawn, tinted and, for the disabled and selected
 * modes, passed through the widget style before it is stored.
 */
#include "suite-ui/VantorSymbolIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>


VantorSymbolIconEngine::VantorSymbolIconEngine(QIcon source, QString themeName, QColor color)
    : m_source(std::move(source)), m_themeName(std::move(themeName)), m_color(color) {}

QPixmap VantorSymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    if (size.isEmpty()) return {};
    // The colour goes in as eight hex digits with alpha, so tints that differ only in opacity get
    // separate images.
    const QString cacheKey = QStringLiteral("qm.symbol/%1/%2/%3x%4/%5")
                                 .arg(m_themeName)
                                 .arg(m_color.rgba(), 8, 16, QLatin1Char('0'))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(int(mode));
    QPixmap pm;
    if (QPixmapCache::find(cacheKey, &pm)) return pm;
    // The size is already in device pixels, hence ratio 1.0. Normal is requested for every mode,
    // because the tint below would wipe out the colours of a disabled or selected effect.
    pm = m_source.pixmap(size, 1.0, QIcon::Normal, state);
    if (pm.isNull()) return pm;
    // Symbolic icons are masks: their shape keeps its alpha and takes the colour.
    {
        QPainter painter(&pm);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pm.rect(), m_color);
    }
    // Disabled and selected images are made from the tinted one, as for any icon.
    if (mode != QIcon::Normal && mode != QIcon::Active) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        if (!generated.isNull()) pm = generated;
    }
    QPixmapCache::insert(cacheKey, pm);
    return pm;
}

void VantorSymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap pm = pixmap(rect.size() * dpr, mode, state);
    // pm is a copy that detaches here, so the cached image keeps its own ratio.
    pm.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect, pm);
}

QSize VantorSymbolIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) { return size; }

QIconEngine* VantorSymbolIconEngine::clone() const { return new VantorSymbolIconEngine(m_source, m_themeName, m_color); }

QString VantorSymbolIconEngine::key() const { return QStringLiteral("VantorSymbolIconEngine"); }
