#pragma once
// The payload of one workspace drag: the data handed to QDrag and the callback run when the
// payload is released, which is how the session learns that the system drag is over (the
// widget drops the provider when QDrag::exec returns). Move-only; an empty provider carries
// nothing and starts no drag.
#include <QMimeData>
#include <functional>
#include <memory>

namespace qm {

class EditingDragProvider {
public:
    EditingDragProvider() = default;
    explicit EditingDragProvider(std::unique_ptr<QMimeData> data) : m_data(std::move(data)) {}
    EditingDragProvider(EditingDragProvider&& other) noexcept;
    EditingDragProvider& operator=(EditingDragProvider&& other) noexcept;
    ~EditingDragProvider();

    bool isEmpty() const { return !m_data; }
    const QMimeData* mimeData() const { return m_data.get(); }
    // For QDrag::setMimeData, which takes ownership.
    QMimeData* takeMimeData() { return m_data.release(); }
    // Workspace drags only ever move.
    static Qt::DropActions supportedActions() { return Qt::MoveAction; }

    std::function<void()> onRelease;

private:
    void release();
    std::unique_ptr<QMimeData> m_data;
};

}  // namespace qm
