/*
 * Carries one drag from begin to finish and signals changes of its source, plan and destination
 * folder. begin sets the state and installs an application-wide event filter; the hover functions
 * then replace the plan as the pointer moves. A drop through commitDrop, the Escape key, the
 * release of the provider or a new begin can each lead to finish, which clears the drag. The
 * private setters compare first, so a repeated value sends no signal.
 */
#include "editing-tools/EditingDragSession.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <cmath>
#include <limits>

namespace qm {

QString EditingDragSession::typeIdentifier() {
    return QStringLiteral("application/x-quillmere-editing-tool-drag");
}

EditingDragSession::EditingDragSession(const Clock& clock, PointerSource pointer, QObject* parent)
    : QObject(parent), m_clock(clock), m_pointer(std::move(pointer)),
      m_finishedAt(-std::numeric_limits<double>::infinity()) {}

EditingDragSession::~EditingDragSession() { stopWatchingEscape(); }

EditingDragProvider EditingDragSession::begin(const EditingDragItem& item, const QStringList& ids) {
    finish();
    auto plan = EditingToolDragPlan::make(item.id(), ids);
    if (!plan) return {};
    setSource(item);
    setPlan(plan);
    const QUuid dragID = QUuid::createUuid();
    m_dragID = dragID;

    // The payload is a meaningless token: drops read the session, never the data.
    auto data = std::make_unique<QMimeData>();
    data->setData(typeIdentifier(), QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8());
    EditingDragProvider provider(std::move(data));
    QPointer<EditingDragSession> session(this);
    // Queued, so the drag ends on a later turn of the event loop and not inside the provider's
    // destructor. The session may be gone by either step, hence both QPointer checks.
    provider.onRelease = [session, dragID] {
        if (!session) return;
        QMetaObject::invokeMethod(
            session, [session, dragID] { if (session) session->finish(dragID); },
            Qt::QueuedConnection);
    };

    if (auto* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_watchingEscape = true;
    }
    return provider;
}

bool EditingDragSession::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) finish();
    return QObject::eventFilter(watched, event);  // the key goes on to whoever else wants it
}

void EditingDragSession::stopWatchingEscape() {
    if (!m_watchingEscape) return;
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
    m_watchingEscape = false;
}

void EditingDragSession::finish() {
    // Stamped only when a drag was under way; begin also calls this while idle, and a stamp then
    // would hold back tool runs for nothing.
    if (m_source) m_finishedAt = m_clock.uptime();
    m_dragID.reset();
    stopWatchingEscape();
    setSource(std::nullopt);
    setPlan(std::nullopt);
    m_hoverGate = {};
    setDestinationFolder(std::nullopt);
}

void EditingDragSession::finish(const QUuid& ifMatching) {
    if (m_dragID && *m_dragID == ifMatching) finish();
}

void EditingDragSession::hoverOver(const QString& targetID) {
    if (m_source && targetID == m_source->id()) return;
    if (!m_plan) return;
    const QPointF pointer = m_pointer ? m_pointer() : QPointF();
    const double distance = std::hypot(pointer.x() - m_hoverGate.lastX, pointer.y() - m_hoverGate.lastY);
    // A target accepted at (100, 100) is ignored at (105, 105), about 7.1 away, but acted on again
    // at (110, 110), about 14.1 away. A different target passes at once.
    if (m_hoverGate.lastTarget == targetID && distance < hoverGateDistance) return;
    m_hoverGate = {targetID, pointer.x(), pointer.y()};
    EditingToolDragPlan next = *m_plan;
    next.hover(targetID);
    setPlan(next);
    setDestinationFolder(std::nullopt);
}

void EditingDragSession::hoverBefore(const std::optional<QString>& targetID) {
    m_hoverGate = {};
    if (!m_plan) return;
    EditingToolDragPlan next = *m_plan;
    // The source itself or an id outside the original order leaves beforeID as it was.
    if (!targetID)
        next.beforeID.reset();
    else if (*targetID != next.sourceID && next.originalIDs.contains(*targetID))
        next.beforeID = *targetID;
    setPlan(next);
    setDestinationFolder(std::nullopt);
}

void EditingDragSession::setDestinationFolder(const std::optional<QUuid>& folder) {
    if (m_destinationFolder == folder) return;
    m_destinationFolder = folder;
    emit destinationFolderChanged();
}

void EditingDragSession::clearPreview() {
    m_hoverGate = {};
    if (!m_plan) return;
    setPlan(EditingToolDragPlan::make(m_plan->sourceID, m_plan->originalIDs));
    setDestinationFolder(std::nullopt);
}

bool EditingDragSession::commitDrop(const std::function<bool()>& action) {
    if (!m_source) return false;
    // Stays set through finish, so whoever hears its signals still sees isCommitting(). The action
    // runs first, while source and plan can still be read.
    m_committing = true;
    const bool accepted = action ? action() : false;
    finish();
    m_committing = false;
    return accepted;
}

bool EditingDragSession::canRunTool() const {
    // Before the first drag m_finishedAt is minus infinity, so the elapsed time is infinite and
    // tools may run.
    return !m_source && m_clock.uptime() - m_finishedAt > runToolDelay;
}

void EditingDragSession::setSource(const std::optional<EditingDragItem>& source) {
    if (m_source == source) return;
    m_source = source;
    emit sourceChanged();
}

void EditingDragSession::setPlan(const std::optional<EditingToolDragPlan>& plan) {
    if (m_plan == plan) return;
    m_plan = plan;
    emit planChanged();
}

}  // namespace qm
