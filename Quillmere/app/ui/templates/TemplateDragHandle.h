#pragma once
// The "line.3.horizontal" handle of a folder row or a template card: dragging it carries the
// item's payload as plain text. It draws nothing while a drag is under way.
#include <QLabel>

class QMimeData;

namespace qm {

class TemplateDragHandle : public QLabel {
    Q_OBJECT
public:
    explicit TemplateDragHandle(QWidget* parent = nullptr);
    void setPayload(const QString& payload) { m_payload = payload; }
    const QString& payload() const { return m_payload; }
    // What a drag from here carries: the payload as the only text.
    QMimeData* makeMimeData() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_payload;
    QPoint m_pressedAt;
    bool m_pressed = false;
};

}  // namespace qm
