#pragma once
#include <QByteArray>
#include <memory>

typedef struct _AtspiAccessible AtspiAccessible;

namespace qm {

class AtspiWorker;

// A counted reference to one accessible object of another application. Copies share the
// reference; the last copy releases it on the accessibility worker thread, wherever it dies.
// Only the worker may pass get() to libatspi.
class AtspiElement {
public:
    AtspiElement() = default;
    // Adopts a reference the caller owns (as libatspi's "transfer full" results are).
    static AtspiElement adopt(AtspiAccessible* accessible);

    AtspiAccessible* get() const { return m_ref ? m_ref->accessible : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // One interface element: the same application connection and object path (libatspi may
    // hand out a second object for a path it has let go of meanwhile).
    friend bool operator==(const AtspiElement& a, const AtspiElement& b);
    // The connection and path, as bytes (empty for a null element); equal exactly when ==.
    QByteArray identity() const;

private:
    struct Ref {
        AtspiAccessible* accessible = nullptr;
        std::shared_ptr<AtspiWorker> worker;
        ~Ref();
    };
    std::shared_ptr<Ref> m_ref;
};

}  // namespace qm
