#pragma once
// The caption under the header verse: its title, the reference and the translation name in
// the caption fonts and sizes the user set, right-aligned, the stored spacing above it.
#include <QWidget>
#include <optional>

class QLabel;

namespace qm {

class UserDefaults;

class HeaderBibleMetadataText : public QWidget {
    Q_OBJECT
public:
    HeaderBibleMetadataText(const QString& title, const std::optional<QString>& reference,
                            const std::optional<QString>& translationName, UserDefaults& defaults, QWidget* parent = nullptr);
    QLabel* referenceLabel() const { return m_reference; }      // null when left out
    QLabel* translationLabel() const { return m_translation; }  // null when left out
    int topSpacing() const;
    void setTitle(const QString& title);

signals:
    void metricsChanged();  // fonts, sizes or spacing

private:
    void reload();
    UserDefaults& m_defaults;
    QLabel* m_title;
    QLabel* m_reference = nullptr;
    QLabel* m_translation = nullptr;
};

}  // namespace qm
