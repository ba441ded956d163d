#pragma once
// The object the session's instance publishes on the bus: a later start calls Open with its files.
#include <QObject>
#include <QStringList>
#include <functional>

namespace qm {

class SessionInstanceReceiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "kr.quillmere.Quillmere.Instance")
public:
    static constexpr const char* path = "/kr/quillmere/Quillmere/Instance";
    static constexpr const char* interfaceName = "kr.quillmere.Quillmere.Instance";

    void setHandler(std::function<void(const QStringList&)> handler);

public slots:
    Q_SCRIPTABLE void Open(const QStringList& files);

private:
    std::function<void(const QStringList&)> m_handler;
    QList<QStringList> m_waiting;
};

}  // namespace qm
