#pragma once
// Process-wide named notifications with a payload. Receivers connect to posted() or use
// subscribe(); a receiver on another thread gets the notification queued on its own thread.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace qm {

class NotificationHub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static NotificationHub& instance();

    void post(const QString& name, const QVariantMap& payload = {});
    // Calls handler for each notification of that name while context lives.
    QMetaObject::Connection subscribe(const QString& name, QObject* context,
                                      std::function<void(const QVariantMap&)> handler);

signals:
    void posted(const QString& name, const QVariantMap& payload);
};

}  // namespace qm
