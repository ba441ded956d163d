#pragma once
// One model a back-end offers, with the reasoning efforts it accepts.
#include <QString>
#include <QStringList>

namespace qm {

struct AIModelCapability {
    QString id;                      // sent to the back-end; identifies the description
    QString displayName;             // shown to the user
    QStringList reasoningEfforts;    // accepted efforts, in display order
    QString defaultReasoningEffort;  // used when the chosen effort is not accepted; may be empty
    bool isDefault = false;          // the back-end marks this model as its default
    bool operator==(const AIModelCapability&) const = default;

    // The Korean label of an effort; an unknown effort (compared exactly) is its own label.
    static QString effortTitle(const QString& effort);
};

}  // namespace qm
