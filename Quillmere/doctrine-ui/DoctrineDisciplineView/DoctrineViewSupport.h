#pragma once
// What the reader's screens share: the model they hold (shared, so that a task a control
// started keeps the model alive after the screen went away), text styles and a yield.
#include "foundation/Async.h"

#include <QColor>
#include <QString>
#include <memory>

class QFont;
class QLabel;
class QWidget;

namespace doctrine {

class DoctrineDisciplineModel;
using DoctrineSharedModel = std::shared_ptr<DoctrineDisciplineModel>;

enum class DoctrineViewTextStyle { caption,
                                   callout,
                                   body,
                                   headline,
                                   title3,
                                   title2 };

// The widget's font at the size and weight of the style.
QFont doctrineFont(const QWidget* widget, DoctrineViewTextStyle style, bool bold = false);
QColor doctrineSecondaryColor(const QWidget* widget);
inline QColor doctrineOrange() { return QColor(0xE8, 0x6A, 0x00); }

// A plain-text, wrapping label: texts from data are never read as markup.
QLabel* doctrineLabel(const QString& text, QWidget* parent, DoctrineViewTextStyle style = DoctrineViewTextStyle::body,
                      bool bold = false);
void doctrineSetSecondary(QLabel* label);
void doctrineSetColor(QLabel* label, const QColor& color);

// A row with a busy bar and its text, for work under way; the caller shows and hides it.
QWidget* doctrineProgressRow(const QString& text, QWidget* parent);

// Lets the event loop run once, so that what was just published is laid out first.
qm::Task<void> doctrineYield();

}  // namespace doctrine
