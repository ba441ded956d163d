#pragma once
// The title block of the preview window: the sermon's reading header and the citation of
// the model's selected sermon (with its page when a quotation is chosen).
#include <QWidget>

class QLabel;

namespace qm {

class AppModel;
struct CorwellSermon;

class CorwellSermonHeading : public QWidget {
    Q_OBJECT
public:
    explicit CorwellSermonHeading(AppModel& model, QWidget* parent = nullptr);
    void setSermon(const CorwellSermon& sermon);
    void refresh();
    QString headerText() const;
    QString citationText() const;

private:
    AppModel& m_model;
    QLabel* m_header;
    QLabel* m_citation;
};

}  // namespace qm
