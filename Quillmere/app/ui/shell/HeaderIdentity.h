#pragma once
// The header's identity: the program's icon, name and tagline.
#include <QWidget>

namespace qm {

class HeaderIdentity : public QWidget {
    Q_OBJECT
public:
    explicit HeaderIdentity(QWidget* parent = nullptr);
};

}  // namespace qm
