#pragma once
// The preview of a Bible passage or a responsive reading: the title with the translation
// badge, the display text (a Hebrew passage right to left when so set), the quality
// notices and the copy button, disabled while a notice blocks export.
#include "app/ui/components/QMGroupBox.h"
#include "app/ui/sermon/SermonScreenActions.h"

class QPlainTextEdit;

namespace qm {

class AppModel;

class SermonTextPreviewCard : public QMGroupBox {
    Q_OBJECT
public:
    SermonTextPreviewCard(AppModel& model, const SermonScreenActions& actions);
    // The height the whole card may take on screen: the passage is shown whole while the card
    // fits in it, and scrolls in its own box beyond.
    void setRoom(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeNotices();
    int wholeTextHeight() const;
    void fitText();

    AppModel& m_model;
    const SermonScreenActions m_actions;
    QPlainTextEdit* m_text = nullptr;
    int m_room = 0;
};

}  // namespace qm
