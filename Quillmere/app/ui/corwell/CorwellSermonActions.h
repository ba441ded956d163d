#pragma once
// The buttons for the selected sermon as a whole: copy it all, insert its citation, and
// (on the sermon screen) open the preview window. Disabled while the model is busy or no
// sermon is selected.
#include <QWidget>
#include <functional>

class QPushButton;

namespace qm {

class AppModel;
class CorwellButtonRow;

class CorwellSermonActions : public QWidget {
    Q_OBJECT
public:
    CorwellSermonActions(AppModel& model, std::function<void()> openPreview, bool showsPreviewButton,
                         QWidget* parent = nullptr);
    void refresh();

private:
    AppModel& m_model;
    QPushButton* m_fullCopy;
    QPushButton* m_citation;
    QPushButton* m_preview = nullptr;
};

}  // namespace qm
