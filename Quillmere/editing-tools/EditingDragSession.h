#pragma once
// The one drag of an editing-tools screen: what is dragged, the live order it would land in
// (an EditingToolDragPlan) and the folder a dragged tool would move into. It decides when a
// drag has ended, however it ended, and for a moment afterwards tells the cards not to run
// their tools (the click that ends a drag must not start one). Main thread only.
#include "editing-engine/EditingToolDragPlan.h"
#include "editing-tools/EditingDragItem.h"
#include "editing-tools/EditingDragProvider.h"
#include "editing-tools/EditingToolDragHoverGate.h"
#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

namespace qm {

class Clock;

class EditingDragSession : public QObject {
    Q_OBJECT
public:
    // The pointer in screen coordinates (QCursor::pos() in the application).
    using PointerSource = std::function<QPointF()>;

    // The private MIME type of workspace drags; drop targets accept this type only.
    static QString typeIdentifier();
    static constexpr double hoverGateDistance = 12.0;  // points
    static constexpr double runToolDelay = 0.35;       // seconds after a drag ended

    EditingDragSession(const Clock& clock, PointerSource pointer, QObject* parent = nullptr);
    ~EditingDragSession() override;

    // Ends any drag, then starts one for `item` moving within `ids`. Ids that repeat or lack
    // the item give an empty provider and leave the session idle.
    EditingDragProvider begin(const EditingDragItem& item, const QStringList& ids);
    void finish();
    // A late end notice of an older drag leaves a newer one alone.
    void finish(const QUuid& ifMatching);
    void hoverOver(const QString& targetID);
    void hoverBefore(const std::optional<QString>& targetID);  // none: at the end
    void setDestinationFolder(const std::optional<QUuid>& folder);
    void clearPreview();
    // Runs the action and ends the drag whatever it answered; false without running it when
    // no drag is under way. Views animate nothing while isCommitting().
    bool commitDrop(const std::function<bool()>& action);
    bool canRunTool() const;

    const std::optional<EditingDragItem>& source() const { return m_source; }
    const std::optional<EditingToolDragPlan>& plan() const { return m_plan; }
    const std::optional<QUuid>& destinationFolder() const { return m_destinationFolder; }
    const std::optional<QUuid>& dragID() const { return m_dragID; }
    const EditingToolDragHoverGate& hoverGate() const { return m_hoverGate; }
    double finishedAt() const { return m_finishedAt; }  // uptime seconds; -inf before any drag ended
    bool isWatchingEscape() const { return m_watchingEscape; }
    bool isCommitting() const { return m_committing; }

signals:
    void sourceChanged();
    void planChanged();
    void destinationFolderChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSource(const std::optional<EditingDragItem>& source);
    void setPlan(const std::optional<EditingToolDragPlan>& plan);
    void stopWatchingEscape();

    const Clock& m_clock;
    PointerSource m_pointer;
    std::optional<EditingDragItem> m_source;
    std::optional<EditingToolDragPlan> m_plan;
    std::optional<QUuid> m_destinationFolder;
    std::optional<QUuid> m_dragID;
    bool m_watchingEscape = false;
    EditingToolDragHoverGate m_hoverGate;
    double m_finishedAt;
    bool m_committing = false;
};

}  // namespace qm
