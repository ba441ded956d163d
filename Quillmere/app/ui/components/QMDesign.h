#pragma once
// The application's small design system: four colours taken from the system palette at
// the moment they are used (so they follow light and dark appearance), the text styles
// in points, and the symbol images.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QSize>
#include <QString>

class QWidget;
class QLabel;

namespace qm::QMDesign {

QColor accent(const QPalette& p);
QColor canvas(const QPalette& p);
QColor surface(const QPalette& p);
QColor separator(const QPalette& p);  // the separator colour
QColor border(const QPalette& p);     // the separator at 45 % opacity
QColor secondary(const QPalette& p);  // secondary text and symbols
QColor withAlpha(QColor c, double alpha);

enum class TextStyle { largeTitle,
                       title,
                       title2,
                       title3,
                       headline,
                       body,
                       callout,
                       subheadline,
                       footnote,
                       caption,
                       caption2 };
// The style's font in the application's family; weight from QFont::Weight.
QFont font(TextStyle style, int weight = QFont::Normal);
QFont systemFont(double points, int weight = QFont::Normal);
// The style's size in a monospaced family that also draws Hangul at its own line height.
QFont monospacedFont(TextStyle style);

// A system symbol by its name, drawn in `color`. Unknown names give an empty icon.
QIcon symbol(const QString& name, const QColor& color);
// A label that shows a symbol at `size` in the given colour; hidden from accessibility.
QLabel* symbolLabel(const QString& name, int size, const QColor& color, QWidget* parent = nullptr);

// Marks a widget with its accessibility identifier and its Korean accessible name.
void identify(QWidget* w, const QString& identifier, const QString& accessibleName);

// The room a window has on the screen that `near` is on (the primary screen before it is
// shown): the screen's work area, less the panels, and less what the window manager's frame
// (title bar and borders) may take, which is not known before the window is on screen.
QSize windowRoom(const QWidget* near = nullptr);
// `preferred`, no larger than windowRoom(near) in either direction.
QSize fittedToScreen(QSize preferred, const QWidget* near = nullptr);

// Gives a sheet the size its contents take at its width (its fixed width, else at least its
// minimum width) and keeps it there: a sheet is not resized, and the window manager then
// draws no resize handle under its buttons.
void fitSheet(QWidget* sheet);

}  // namespace qm::QMDesign
