#pragma once
// A status message with an icon on a tinted rounded block that keeps the full width.
#include <QWidget>

class VantorLabel;

class VantorStatusText : public QWidget {
    Q_OBJECT
public:
    enum class Kind { progress,
                      error,
                      info };
    VantorStatusText(const QString& message, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // The kind's symbol name and colour.
    static QString iconName(Kind kind);
    static QColor kindColor(Kind kind, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};
