/*
 * Shows a sermon's reading header with a citation beneath it. The two come from different sources:
 * the header from the sermon passed to setSermon, the citation from the model's own selection,
 * page and citation preferences. A caller that wants them to agree must therefore pass the
 * selected sermon.
 */
#include "app/ui/corwell/CorwellSermonHeading.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "corwell/CorwellCitationFormatter.h"
#include <QVBoxLayout>

namespace qm {

CorwellSermonHeading::CorwellSermonHeading(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    m_header = new QMLabel(QString(), QMDesign::TextStyle::body);
    m_citation = new QMLabel(QString(), QMDesign::TextStyle::callout, QMLabel::Tone::secondary);
    for (QLabel* l : {m_header, m_citation}) {
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        v->addWidget(l);
    }
    m_header->setObjectName(QStringLiteral("corwell.preview.heading"));
    m_citation->setObjectName(QStringLiteral("corwell.preview.citation"));
    v->addStretch(1);
}

void CorwellSermonHeading::setSermon(const CorwellSermon& sermon) {
    const QString header = sermon.readingHeader();
    // An unchanged text is not set again, so frequent model updates leave the label alone.
    if (m_header->text() != header) m_header->setText(header);
    // The citation is worked out here as well, so one call brings both labels up to date.
    refresh();
}

void CorwellSermonHeading::refresh() {
    // The model's selected sermon, not the one handed in.
    const CorwellSermon* selected = m_model.corwell().selectedCorwellSermon();
    // With no selection the citation becomes empty, which clears a citation left from an earlier
    // sermon.
    const QString citation = selected ? CorwellCitationFormatter::citation(*selected, m_model.selectedCorwellPageNumber(),
                                                                           m_model.corwellCitationPreferences())
                                      : QString();
    if (m_citation->text() != citation) m_citation->setText(citation);
}

QString CorwellSermonHeading::headerText() const { return m_header->text(); }
QString CorwellSermonHeading::citationText() const { return m_citation->text(); }

}  // namespace qm
