/*
 * Holds an operation's state as a plain value: a case plus the fields that case uses. Values are
 * built through the static factories, and the accessors derive texts, host validation and
 * cancellability from the case. There are no setters, so moving to another state means assigning a
 * new value.
 */
#pragma once
// The state of one long-running, user-visible operation. The kit supplies the texts of the
// states that carry none (ready, cancelling, cancelled); every other text is the caller's.
#include "suite-ui/VantorCompletionEvidence.h"
#include "suite-ui/VantorHostValidation.h"
#include <QString>
#include <optional>

class VantorOperationStatus {
public:
    enum class Case { progress,
                      success,
                      sentUnconfirmed,
                      error,
                      idle,
                      cancelling,
                      cancelled };

    // The one factory that takes a cancellable flag; elsewhere the flag keeps its default of
    // false.
    static VantorOperationStatus progress(QString headline, bool cancellable) {
        VantorOperationStatus s(Case::progress, std::move(headline));
        s.m_cancellable = cancellable;
        return s;
    }
    static VantorOperationStatus success(QString headline, VantorCompletionEvidence evidence) {
        VantorOperationStatus s(Case::success, std::move(headline));
        s.m_evidence = evidence;
        return s;
    }
    static VantorOperationStatus sentUnconfirmed(QString headline, QString message) {
        VantorOperationStatus s(Case::sentUnconfirmed, std::move(headline));
        s.m_message = std::move(message);
        return s;
    }
    static VantorOperationStatus error(QString headline, QString message) {
        VantorOperationStatus s(Case::error, std::move(headline));
        s.m_message = std::move(message);
        return s;
    }
    // These three pass an empty headline because headline() supplies their text from the case.
    static VantorOperationStatus idle() { return VantorOperationStatus(Case::idle, {}); }
    static VantorOperationStatus cancelling() { return VantorOperationStatus(Case::cancelling, {}); }
    static VantorOperationStatus cancelled() { return VantorOperationStatus(Case::cancelled, {}); }

    Case kind() const { return m_case; }
    QString headline() const;
    // Absent for progress, success and cancelling; the empty string (present) for idle.
    std::optional<QString> detail() const;
    VantorHostValidation hostValidation() const;
    // The case is tested too, so once a cancellable operation becomes cancelling, a second request
    // is no longer offered.
    bool allowsCancelRequest() const { return m_case == Case::progress && m_cancellable; }

    // Compares every field. Fields a case doesn't use keep their defaults, so two cancelled()
    // values are equal, while two progress values with the same headline but different cancellable
    // flags are not.
    bool operator==(const VantorOperationStatus&) const = default;

private:
    // Private, so that a case is set together with its own fields by a factory.
    VantorOperationStatus(Case c, QString headline) : m_case(c), m_headline(std::move(headline)) {}
    Case m_case;
    QString m_headline;
    QString m_message;
    bool m_cancellable = false;
    // The default doesn't reach hostValidation() for other cases, which reads the evidence only
    // for success.
    VantorCompletionEvidence m_evidence = VantorCompletionEvidence::localCompleted;
};
