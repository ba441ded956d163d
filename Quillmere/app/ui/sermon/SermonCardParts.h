#pragma once
// Small pieces the sermon screen's input and preview cards share: captions, buttons with a
// symbol, the tinted badge, the preview's text box and its close button.
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPalette;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qm::SermonCardParts {

// A semibold caption in front of a control.
QLabel* caption(const QString& text);
// A push button with a symbol and an identifier; `prominent` makes it the card's default button.
QPushButton* iconButton(const QString& text, const QString& icon, bool prominent, const QString& id);
// A preview box's title row: its symbol and title (semibold subheadline), a flexible space
// and `trailing` (the box's copy button).
QHBoxLayout* boxTitleRow(const QPalette& palette, const QString& icon, const QString& title, QWidget* trailing);
// A small tinted label (the translation or the hymn number of a preview).
QLabel* badge(const QString& text);
// The preview's text box, for a style sheet with a border and padding but no background.
QPlainTextEdit* previewText();
// The preview's "미리보기 닫기" button.
QToolButton* closeButton(const QPalette& palette, std::function<void()> onClose);
// The score image's identity for the timing probe: its path standardised as a file path.
QString hymnImageIdentity(const QString& path);

}  // namespace qm::SermonCardParts
