#pragma once
// The source-text preview card ("원문 성경 미리보기", only with a data pack): the Hebrew and
// Greek preview fonts with samples in the fonts the previews use, and the Hebrew verse
// number's side and alignment. Every control writes the model's setting at once.
#include "sermon-data/BibleTranslation.h"
#include <QWidget>

class QLabel;

namespace qm {
class QMSegmentedPicker;
}

namespace qm {

class AppModel;
class DeferredFontFamilyPicker;

class OriginalTextPreviewSettings : public QWidget {
    Q_OBJECT
public:
    explicit OriginalTextPreviewSettings(AppModel& model, QWidget* parent = nullptr);
    DeferredFontFamilyPicker* hebrewPicker() const { return m_hebrewPicker; }
    DeferredFontFamilyPicker* greekPicker() const { return m_greekPicker; }
    QLabel* hebrewSample() const { return m_hebrewSample; }
    QLabel* greekSample() const { return m_greekSample; }
    QMSegmentedPicker* positions() const { return m_positions; }
    QMSegmentedPicker* alignments() const { return m_alignments; }

private:
    QWidget* fontSetting(const QString& title, BibleTranslation translation, DeferredFontFamilyPicker*& picker, QLabel*& sample);
    void reload();
    AppModel& m_model;
    DeferredFontFamilyPicker* m_hebrewPicker = nullptr;
    DeferredFontFamilyPicker* m_greekPicker = nullptr;
    QLabel* m_hebrewSample = nullptr;
    QLabel* m_greekSample = nullptr;
    QMSegmentedPicker* m_positions = nullptr;
    QMSegmentedPicker* m_alignments = nullptr;
};

}  // namespace qm
