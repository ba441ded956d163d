#pragma once
// The editor that opens below the header verse: the verse's line breaks (Return where a line
// should end), and on the same sheet the header translation, the verse font and size, the
// caption fonts and the two spacings. Only "본문 적용" stores the text; everything else takes
// effect at once. Closes on "닫기", Escape, "본문 적용" or a click outside.
#include <QFrame>

class QComboBox;
class QTextEdit;
class QPushButton;
class QSpinBox;

namespace qm {

class AppModel;
class DeferredFontFamilyPicker;

class HeaderBibleInlineEditor : public QFrame {
    Q_OBJECT
public:
    HeaderBibleInlineEditor(const QString& original, const QString& draft, AppModel& model, QWidget* anchor);

    void popUpBelow(QWidget* anchor);
    QTextEdit* draftEditor() const { return m_draft; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* closeButton() const { return m_close; }
    QComboBox* translationPicker() const { return m_translation; }
    QSpinBox* textSize() const { return m_size; }
    DeferredFontFamilyPicker* fontPicker() const { return m_font; }

signals:
    void applied(const QString& draft);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void styleDraft();
    void updateApply();

    QString m_original;
    AppModel& m_model;
    QTextEdit* m_draft;
    QComboBox* m_translation;
    DeferredFontFamilyPicker* m_font;
    QSpinBox* m_size;
    QPushButton* m_restore;
    QPushButton* m_close;
    QPushButton* m_apply;
};

}  // namespace qm
