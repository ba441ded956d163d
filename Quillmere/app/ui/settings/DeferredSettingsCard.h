#pragma once
// A card of the settings window whose header (title and subtitle) is made at once and whose
// accessory and details are made only when the card first comes into view.
#include "app/ui/components/QMSettingsCard.h"
#include <functional>

class QLabel;
class QVBoxLayout;

namespace qm {

class DeferredSettingsCard : public QMSettingsCard {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* parent)>;  // may return nullptr (nothing)
    DeferredSettingsCard(const QString& title, const QString& subtitle, Builder accessory, Builder details,
                         QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    QString subtitle() const;
    void setSubtitle(const QString& subtitle);
    bool isBuilt() const { return m_built; }
    // Makes the accessory and details, once.
    void ensureBuilt();

private:
    QString m_title;
    Builder m_accessory;
    Builder m_details;
    bool m_built = false;
    QLabel* m_subtitle = nullptr;
    QVBoxLayout* m_column = nullptr;
};

}  // namespace qm
