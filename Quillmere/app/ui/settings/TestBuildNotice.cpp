/*
 * Builds one fixed card from two strings: a heading on the left, the developer and contact labels
 * on the right, and a caption below. Everything is set in the constructor and nothing updates it
 * later.
 */
#include "app/ui/settings/TestBuildNotice.h"

#include "app/ui/components/QMLabel.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

TestBuildNotice::TestBuildNotice(const QString& developerName, const QString& contact, QWidget* parent) : QMSettingsCard(parent) {
    setObjectName(QStringLiteral("scrivel.settings.testBuildNotice"));
    setAccessibleName(QStringLiteral("개인 개발 테스트 버전"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(QMDesign::symbolLabel(QStringLiteral("hammer.fill"), 16, palette().color(QPalette::WindowText), this));
    auto* title = new QMLabel(QStringLiteral("개인 개발 테스트 버전"), QMDesign::TextStyle::headline, QMLabel::Tone::primary, this, QFont::DemiBold);
    title->setAccessibleName(title->text());
    row->addWidget(title);
    // The stretch takes all spare width, which pushes the two fields after it to the right edge.
    row->addStretch(1);
    m_developer = new QMLabel(QStringLiteral("개발자 : ") + developerName, QMDesign::TextStyle::body, QMLabel::Tone::primary, this, QFont::DemiBold);
    m_developer->setAccessibleName(m_developer->text());
    row->addWidget(m_developer);
    m_contact = new QMLabel(QStringLiteral("문의 : ") + contact, QMDesign::TextStyle::body, QMLabel::Tone::primary, this);
    m_contact->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_contact->setAccessibleName(m_contact->text());
    row->addWidget(m_contact);
    // Only what this build was given: a field without a value is not shown at all.
    m_developer->setVisible(!developerName.trimmed().isEmpty());
    // The test is on the bare value, because the label's own text always holds the prefix and is
    // never empty. A contact of two blanks trims to nothing, so its label is hidden.
    m_contact->setVisible(!contact.trimmed().isEmpty());
    column->addLayout(row);
    // The caption under the row is empty text.
    auto* caption = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    caption->setWordWrap(true);
    column->addWidget(caption);
}

}  // namespace qm
