#pragma once
// The result of one local tool run.
#include <QString>
#include <QUuid>

namespace qm {

struct EditingResult {
    QUuid id;
    QString title;
    QString original;
    QString revised;
    bool shouldReplaceSelection = false;
    bool operator==(const EditingResult&) const = default;
};

}  // namespace qm
