#pragma once
// A model offered by the account, with the reasoning efforts it supports.
#include <QString>
#include <QStringList>

namespace qm {

struct AIModelCapability {
    QString id;
    QString displayName;
    QStringList reasoningEfforts;
    QString defaultReasoningEffort;
    bool operator==(const AIModelCapability&) const = default;
};

}  // namespace qm
