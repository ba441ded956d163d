#pragma once
// The last block of the settings window: this build is a personal development test version,
// with the developer's name and a selectable contact number (both set at build time).
#include "app/ui/components/QMSettingsCard.h"

class QLabel;

namespace qm {

class TestBuildNotice : public QMSettingsCard {
    Q_OBJECT
public:
    TestBuildNotice(const QString& developerName, const QString& contact, QWidget* parent = nullptr);
    QLabel* developer() const { return m_developer; }
    QLabel* contact() const { return m_contact; }

private:
    QLabel* m_developer;
    QLabel* m_contact;
};

}  // namespace qm
