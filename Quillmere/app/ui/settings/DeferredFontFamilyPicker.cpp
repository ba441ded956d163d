/*
 * A font combo box that puts off asking for the font list until its popup is first opened. Until
 * then it holds a single entry for the current selection. Opening it calls the supplied function
 * once and fills the list with the current choice on top. Choices by the user are reported through
 * familyChosen, while setSelection changes the entry silently.
 */
#include "app/ui/settings/DeferredFontFamilyPicker.h"

namespace qm {

namespace {
const QString systemDefaultLabel = QStringLiteral("기본 글꼴");
}

DeferredFontFamilyPicker::DeferredFontFamilyPicker(const QString& selection, const QString& label, const QString& identifier,
                                                   bool includesSystemDefault, Families families, QWidget* parent)
    : QComboBox(parent), m_selection(selection), m_includesSystemDefault(includesSystemDefault), m_families(std::move(families)) {
    setObjectName(identifier);
    setAccessibleName(label);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // An entry whose data isn't a string is ignored. An empty string is a valid choice and stands
    // for the default font.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_updating) return;
        const QVariant name = itemData(index);
        if (name.typeId() != QMetaType::QString) return;
        m_selection = name.toString();
        emit familyChosen(m_selection);
    });
    selectCurrent();
}

void DeferredFontFamilyPicker::setSelection(const QString& selection) {
    m_selection = selection;
    selectCurrent();
}

// Makes the shown entry match m_selection. Before the list is filled, an unknown name replaces the
// single entry: with "A" shown, selecting "B" clears the box and adds "B". After filling, an
// unknown name is appended and the rest of the list stays.
void DeferredFontFamilyPicker::selectCurrent() {
    m_updating = true;
    if (currentIndex() >= 0 && itemData(currentIndex()).toString() == m_selection && count() > 0) {
        m_updating = false;
        return;
    }
    const int found = findData(m_selection);
    if (found >= 0) {
        setCurrentIndex(found);
    } else {
        if (!m_populated) clear();
        addItem(m_selection.isEmpty() ? systemDefaultLabel : m_selection, m_selection);
        setCurrentIndex(count() - 1);
    }
    m_updating = false;
}

void DeferredFontFamilyPicker::showPopup() {
    if (!m_populated) {
        // The list is fetched once for the life of the widget, so fonts that become available
        // later don't appear in it.
        m_populated = true;
        m_updating = true;
        clear();
        std::vector<HeaderBibleFontPreference::Family> options;
        if (m_includesSystemDefault) options.push_back({QString(), systemDefaultLabel});
        for (const auto& f : m_families()) options.push_back(f);
        HeaderBibleFontPreference::Family current{m_selection, m_selection.isEmpty() ? systemDefaultLabel : m_selection};
        // Looks for the selection among the options to get its proper label. A font that isn't in
        // the list keeps its bare name as label and stays selectable.
        for (const auto& o : options)
            if (o.name == m_selection) {
                current = o;
                break;
            }
        // The current choice first, and only once.
        addItem(current.label, current.name);
        // With "B" selected and the families A, B and C, the list becomes B, A, C.
        for (const auto& o : options)
            if (o.name != m_selection) addItem(o.label, o.name);
        m_updating = false;
        selectCurrent();
    }
    QComboBox::showPopup();
}

}  // namespace qm
