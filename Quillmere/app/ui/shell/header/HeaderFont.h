#pragma once
// The header verse's font rule: the named family at regular weight, or the system font when
// the name is empty or the family is not installed.
#include <QFont>
#include <QString>

namespace qm::HeaderFont {
QFont make(const QString& family, double points);
}
