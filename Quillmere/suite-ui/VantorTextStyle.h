#pragma once
// The kit's named text styles in points (a point is a device-independent pixel) and a
// plain-text label that takes a style and a secondary tone worked out from its palette.
#include <QFont>
#include <QLabel>

enum class VantorTextStyle { title3,
                             headline,
                             body,
                             callout,
                             caption };

namespace VantorText {
QFont systemFont(double points, int weight = QFont::Normal);
QFont font(VantorTextStyle style, int weight = QFont::Normal);
}  // namespace VantorText

class VantorLabel : public QLabel {
    Q_OBJECT
public:
    enum class Tone { primary,
                      secondary };
    // Wrapping labels grow in height; one-line labels cut their text at the tail with "…".
    enum class Lines { wrap,
                       one };
    VantorLabel(const QString& text, const QFont& font, Tone tone = Tone::primary, Lines lines = Lines::wrap,
                QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTone();
    void updateElision();
    QString m_text;
    Tone m_tone;
    Lines m_lines;
    bool m_applying = false;
};
