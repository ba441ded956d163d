#pragma once
// The before/after sample a tool card shows. Its id is new on every call of a tool's
// example, so two examples are never the same item.
#include <QString>
#include <QUuid>

namespace qm {

struct EditingToolExample {
    QUuid id;
    QString before;
    QString after;
};

}  // namespace qm
