#pragma once
// The header verse's text, right-aligned in the user's header font, size and line spacing;
// the verse's own display text (its override) when the user stored one. A double click, or
// the accessibility action "줄바꿈 편집", opens the line-break editor below it. Drawn as a
// text document, so the stored line spacing applies.
#include <QPointer>
#include <QTextDocument>
#include <QWidget>
#include <optional>

namespace qm {

class AppModel;
class HeaderBibleInlineEditor;

class HeaderBibleBodyText : public QWidget {
    Q_OBJECT
public:
    // Runs the migration of an older stored override before binding to this verse's key.
    HeaderBibleBodyText(const QString& text, double size, const std::optional<QString>& reference,
                        const std::optional<QString>& translation, AppModel& model, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    const QString& original() const { return m_text; }
    QString shownText() const;
    double pointSize() const;  // the size after its clamp
    void setSize(double size);
    // The height of `lines` lines of this font with the stored spacing between them.
    int heightOfLines(int lines) const;
    double lineSpacing() const;

    void openEditor();
signals:
    void metricsChanged();  // font, size or spacing
public:
    HeaderBibleInlineEditor* editor() const;
    // What the editor's apply button does: "" for the original, else the draft as it is.
    void apply(const QString& draft);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    // Reached by Tab; Return or Space opens the editor, as a double click does.
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void reload();
    void layoutDocument(int width) const;

    AppModel& m_model;
    QString m_text;
    double m_size;
    QString m_key;
    QString m_fontName;
    QString m_override;
    double m_lineSpacing = 3;
    mutable QTextDocument m_document;
    // Cleared by Qt when the editor goes, also while this widget's own destruction deletes it
    // (a slot on its destroyed signal would then write into a destroyed object).
    QPointer<HeaderBibleInlineEditor> m_editor;
};

}  // namespace qm
