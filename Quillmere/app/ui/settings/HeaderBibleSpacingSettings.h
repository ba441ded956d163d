#pragma once
// The spacing block of the header verse: "말씀 줄간격" (0…12) and "성경 주소와 간격" (0…16),
// each a slider that writes its user default at once.
#include <QWidget>

class QSlider;

namespace qm {

class UserDefaults;

class HeaderBibleSpacingSettings : public QWidget {
    Q_OBJECT
public:
    explicit HeaderBibleSpacingSettings(UserDefaults& defaults, QWidget* parent = nullptr);
    QSlider* lineSpacing() const { return m_lineSpacing; }
    QSlider* metadataSpacing() const { return m_metadataSpacing; }

private:
    QSlider* spacingRow(const QString& title, const char* key, double fallback, int maximum, const QString& identifier);
    UserDefaults& m_defaults;
    QSlider* m_lineSpacing;
    QSlider* m_metadataSpacing;
};

}  // namespace qm
