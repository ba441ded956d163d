#pragma once
// Screens whose areas have not been built yet: an honest empty state with the screen's
// own title, and a sheet that holds such a screen or a real one with a close button.
#include "app/ui/shell/MainSection.h"
#include <QString>

class QWidget;
class QDialog;

namespace qm {

inline const QString notYetAvailableDetail = QStringLiteral("이 화면은 아직 준비되지 않았습니다.");

QString sectionSymbol(MainSection section);
QWidget* makeSectionPlaceholder(MainSection section, QWidget* parent);
QWidget* makeScreenPlaceholder(const QString& title, const QString& symbol, QWidget* parent);

// A window-modal sheet on `window` around `content`, with a "닫기" button; deletes itself
// when closed.
QDialog* makeSheet(QWidget* window, QWidget* content, const QString& title, const QString& identifier);

// A thin horizontal line in the separator colour.
QWidget* makeDivider(QWidget* parent);

}  // namespace qm
