#pragma once
// A centred placeholder: a closed book, a title and a detail.
#include <QWidget>

namespace doctrine {

class DoctrineEmptyState : public QWidget {
    Q_OBJECT
public:
    DoctrineEmptyState(const QString& title, const QString& detail, QWidget* parent = nullptr);
};

}  // namespace doctrine
