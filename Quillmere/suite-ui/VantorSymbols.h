#pragma once
// System symbol names drawn from the desktop's symbolic icon theme, tinted in a colour so
// they follow the palette. The one symbol table of the program.
#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace VantorSymbols {
// Unknown names give an empty icon.
QIcon symbol(const QString& name, const QColor& color);
// A label showing the symbol at `size`, drawn when first shown; hidden from accessibility.
QLabel* label(const QString& name, int size, const QColor& color, QWidget* parent = nullptr);
// The theme icon name a symbol maps to (empty when unknown).
QString themeName(const QString& symbolName);
}  // namespace VantorSymbols
