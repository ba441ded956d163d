#pragma once
// The caption block of the header verse: font and size of the reference ("성경 주소") and of
// the translation name ("역본 이름"), "폰트 통일" to take the verse's own font for both, and
// a preview line. Every control writes its user default at once.
#include <QWidget>

class QLabel;
class QSpinBox;

namespace qm {

class AppModel;
class DeferredFontFamilyPicker;

class HeaderBibleMetadataSettings : public QWidget {
    Q_OBJECT
public:
    explicit HeaderBibleMetadataSettings(AppModel& model, QWidget* parent = nullptr);
    QSpinBox* referenceSize() const { return m_referenceSize; }
    QSpinBox* translationSize() const { return m_translationSize; }

private:
    QWidget* row(const QString& title, const char* fontKey, const char* sizeKey, double fallback, const QString& identifier,
                 DeferredFontFamilyPicker*& picker, QSpinBox*& size);
    void reload();

    AppModel& m_model;
    DeferredFontFamilyPicker* m_referenceFont = nullptr;
    DeferredFontFamilyPicker* m_translationFont = nullptr;
    QSpinBox* m_referenceSize = nullptr;
    QSpinBox* m_translationSize = nullptr;
    QLabel* m_previewReference = nullptr;
    QLabel* m_previewTranslation = nullptr;
};

}  // namespace qm
