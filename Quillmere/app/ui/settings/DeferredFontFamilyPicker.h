#pragma once
// A pop-up of font families whose full list is built only when it is first opened; until
// then it holds just the current choice. Choosing an entry reports its family name (not its
// label); "기본 글꼴" stands for the empty name, the system font.
#include "settings/HeaderBibleFontPreference.h"
#include <QComboBox>
#include <functional>

namespace qm {

class DeferredFontFamilyPicker : public QComboBox {
    Q_OBJECT
public:
    using Families = std::function<std::vector<HeaderBibleFontPreference::Family>()>;
    DeferredFontFamilyPicker(const QString& selection, const QString& label, const QString& identifier,
                             bool includesSystemDefault, Families families = &HeaderBibleFontPreference::availableFamilies,
                             QWidget* parent = nullptr);

    const QString& selection() const { return m_selection; }
    // Shows a new selection (from the stored setting); reports nothing.
    void setSelection(const QString& selection);
    bool isPopulated() const { return m_populated; }
    void showPopup() override;

signals:
    void familyChosen(const QString& name);

private:
    void selectCurrent();
    QString m_selection;
    bool m_includesSystemDefault;
    Families m_families;
    bool m_populated = false;
    bool m_updating = false;
};

}  // namespace qm
