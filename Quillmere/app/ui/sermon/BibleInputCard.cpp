/*
 * Builds the Bible passage card and keeps it in step with the model. What the user enters leaves
 * the card through the supplied actions or a model setter. The widgets take on the model's state
 * when refresh() reads it again, so refresh() has to follow a change of translation for the combo
 * box, the rights line and the note to agree.
 */
#include "app/ui/sermon/BibleInputCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/BibleQuickPickerView.h"
#include "app/ui/sermon/SermonCardParts.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// Configuration: the rights holder of 개역한글 and its terms-of-use page.
const char* const kRevisedKoreanClassicHolder = "대한성서공회";
const char* const kRevisedKoreanClassicTermsURL = "https://www.bskorea.or.kr";

// The lxx and vulgate cases share one note. A translation without a case gives nullopt, which
// makes refresh() hide the note label instead of leaving an empty line.
std::optional<QString> sourceNote(BibleTranslation t) {
    switch (t) {
    case BibleTranslation::hebrew:
        return QStringLiteral("제공된 히브리어 원문의 장·절 번호를 따릅니다. 일부 구절은 한글 성경과 번호가 다릅니다.");
    case BibleTranslation::greek:
        return QStringLiteral("제공된 헬라어 신약 원문입니다. 원문의 악센트와 장·절 번호를 그대로 표시합니다.");
    case BibleTranslation::lxx:
    case BibleTranslation::vulgate:
        return QStringLiteral("추가 문헌을 포함하며, 제공 자료의 장·절 번호를 따릅니다. 일부 구절은 한글 성경과 번호가 다릅니다.");
    default: return std::nullopt;
    }
}

}  // namespace

BibleInputCard::BibleInputCard(AppModel& model, const SermonScreenActions& actions)
    : SermonInputCard(model, actions, SermonMaterialKind::bible, QStringLiteral("성경구절 입력"),
                      QStringLiteral("sermon.input.bible")) {
    label()->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    auto* v = contentLayout();
    v->setSpacing(10);

    auto* choice = new QHBoxLayout;
    choice->setSpacing(12);
    choice->addWidget(SermonCardParts::caption(QStringLiteral("성경 번역본")));
    m_translation = new QComboBox;
    m_translation->setObjectName(QStringLiteral("sermon.bible.translation"));
    m_translation->setAccessibleName(QStringLiteral("성경 번역본"));
    m_translation->setFixedWidth(240);
    // The choice is fixed at construction: every translation of the enum with the pack, otherwise
    // revisedKoreanClassic alone. Each item carries its enum value as an int, and both the handler
    // below and refresh() go by that value, so the order of the entries does not matter.
    if (m_model.hasVantorPack())
        for (auto t : EnumCases<BibleTranslation>::all) m_translation->addItem(rawValue(t), int(t));
    else
        m_translation->addItem(rawValue(BibleTranslation::revisedKoreanClassic), int(BibleTranslation::revisedKoreanClassic));
    // activated fires only for a choice by the user, so the setCurrentIndex call in refresh() does
    // not come back here as a new selection. The index is turned into a translation through the
    // item data.
    connect(m_translation, &QComboBox::activated, this, [this](int i) {
        const auto t = BibleTranslation(m_translation->itemData(i).toInt());
        if (m_actions.selectBibleTranslation) m_actions.selectBibleTranslation(t);
    });
    choice->addWidget(m_translation);
    addTemplatePicker(choice, QStringLiteral("적용 템플릿"), QStringLiteral("sermon.template.bible"));
    choice->addStretch(1);
    v->addLayout(choice);

    m_rights = makeRightsLine();
    v->addWidget(m_rights);
    m_sourceNote = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary);
    m_sourceNote->setWordWrap(true);
    v->addWidget(m_sourceNote);

    auto* input = new QHBoxLayout;
    input->setSpacing(10);
    addMaterialField(input, QStringLiteral("sermon.bible.reference"), QStringLiteral("요한복음 3장 16절 ~ 17절 또는 요3:16-17"),
                     QStringLiteral("성경구절"), [this](const QString& t) { m_model.setBibleReferenceInput(t); });
    addPreviewAndInsertButtons(input, QStringLiteral("bible"));
    v->addLayout(input);

    // Without a quick pick there is no picker and m_picker stays null, which is why refresh()
    // tests it.
    if (m_actions.quickPick) {
        m_picker = new BibleQuickPickerView(m_model, m_actions.quickPick);
        m_picker->setObjectName(QStringLiteral("sermon.bibleQuickPicker"));
        v->addWidget(m_picker);
    }
}

// The line is returned without a parent; the constructor's addWidget places it in the card, which
// then owns it. Its visibility is left to refresh().
QWidget* BibleInputCard::makeRightsLine() {
    auto* line = new QWidget;
    auto* rh = new QHBoxLayout(line);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->setSpacing(8);
    rh->addWidget(new QMLabel(QStringLiteral("개역한글(1961) · ") + QString::fromUtf8(kRevisedKoreanClassicHolder),
                              TextStyle::caption, QMLabel::Tone::secondary));
    auto* link = new QPushButton(QStringLiteral("이용 안내"));
    link->setObjectName(QStringLiteral("sermon.bible.termsLink"));
    link->setFlat(true);
    link->setFont(QMDesign::font(TextStyle::caption));
    // Named as shown (after the rights line it follows); what it opens is its description.
    link->setAccessibleName(link->text());
    link->setAccessibleDescription(QStringLiteral("개역한글 이용 안내"));
    connect(link, &QPushButton::clicked, this, [this] {
        const QString address = QString::fromUtf8(kRevisedKoreanClassicTermsURL);
        // A missing action is tested first and so never called. If it is missing or reports
        // failure, the status shows the address for the user to open by hand.
        if (!m_actions.openURL || !m_actions.openURL(QUrl(address)))
            m_model.setStatus(QStringLiteral("개역한글 이용 안내(") + address +
                              QStringLiteral(")를 열지 못했습니다. 웹 브라우저에서 직접 열어 주세요."));
    });
    rh->addWidget(link);
    rh->addStretch(1);
    return line;
}

// The base card is refreshed first, then the parts that depend on the translation, and the picker
// last.
void BibleInputCard::refresh() {
    SermonInputCard::refresh();
    // findData gives -1 for a translation that is not in the list, as can happen when it has one
    // entry; the combo box then keeps its current item.
    const int i = m_translation->findData(int(m_model.bibleTranslation()));
    if (i >= 0 && i != m_translation->currentIndex()) m_translation->setCurrentIndex(i);
    m_rights->setVisible(m_model.bibleTranslation() == BibleTranslation::revisedKoreanClassic);
    const auto note = sourceNote(m_model.bibleTranslation());
    m_sourceNote->setVisible(note.has_value());
    m_sourceNote->setText(note.value_or(QString()));
    if (m_picker) m_picker->refresh();
}

}  // namespace qm
