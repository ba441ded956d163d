// The input cards and the preview cards of the sermon-materials screen.
#include "app/AppModel.h"
#include "app/ui/shell/GUIPerformanceHymnImageMarker.h"
#include "app/ui/shell/GUIPerformanceRenderProbe.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMGroupBox.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/BibleQuickPickerView.h"
#include "app/ui/sermon/MaterialQuickPickerViews.h"
#include "app/ui/sermon/SermonAssistantView.h"
#include "app/ui/sermon/SermonTemplatePicker.h"
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// Configuration: the rights holder of 개역한글 and its terms-of-use page.
const char* const kRevisedKoreanClassicHolder = "대한성서공회";
const char* const kRevisedKoreanClassicTermsURL = "https://www.bskorea.or.kr";

QLabel* caption(const QString& text) {
    auto* l = new QMLabel(text, TextStyle::subheadline);
    l->setFont(QMDesign::font(TextStyle::subheadline, QFont::DemiBold));
    return l;
}

// The note on verse numbering or on the source text for a translation. An empty result means there
// is nothing to tell, and refreshInputArea() then hides the line.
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

QPushButton* iconButton(const QString& text, const QString& icon, bool prominent, const QString& id) {
    // The default button is drawn in the button colour, not filled, so its icon takes the text colour.
    auto* b = new QPushButton(text);
    b->setIcon(symbol(icon, b->palette().color(QPalette::ButtonText)));
    identify(b, id, text);
    // Marks the button as the default one, which in a dialog is the button that Enter presses.
    if (prominent) b->setDefault(true);
    return b;
}

// Hands back a reference to the model's own optional, which is empty when no template id is set. A
// value outside the four cases falls through to the Bible template.
const std::optional<QUuid>& templateID(const AppModel& m, SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return m.bibleSermonTemplateID();
    case SermonMaterialKind::responsiveReading: return m.responsiveReadingSermonTemplateID();
    case SermonMaterialKind::hymn: return m.hymnSermonTemplateID();
    case SermonMaterialKind::corwell: return m.corwellSermonTemplateID();
    }
    return m.bibleSermonTemplateID();
}

QLabel* badge(const QString& text) {
    auto* l = new QLabel(text);
    // Plain text, so that characters such as < in a title or name are shown and not read as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(QMDesign::font(TextStyle::caption2, QFont::DemiBold));
    // Text and background are the same blue, #1a6fd6 being 26, 111, 214; the background has alpha
    // 31 of 255, about 12 percent.
    l->setStyleSheet(QStringLiteral("QLabel{color:#1a6fd6;background:rgba(26,111,214,31);border-radius:9px;padding:3px 8px;}"));
    return l;
}

// The score image's identity for the timing probe: its path standardised as a file path.
QString hymnImageIdentity(const QString& path) {
    // Makes a relative path absolute, then folds "." and ".." and doubled slashes: "/a/b/../c.png"
    // becomes "/a/c.png". Symbolic links are not followed. The marker and the probe both get their
    // identity from here, so that the two strings are equal for the same image.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Long enough for the new preview's layout and scrolling to settle before it is looked for.
constexpr int kPreviewProbeDelayMilliseconds = 260;

}  // namespace

// Replaces the input card with one for the model's current kind. The make functions fill the
// control members as they build, so the members are cleared before them; the values themselves
// come later, from refreshInputArea().
void SermonAssistantView::rebuildInputArea() {
    if (m_inputCard) {
        // Hidden at once because deleteLater() waits for the event loop, and until then the old
        // card would stand beside the new one. The delay also lets a signal handler of the old
        // card finish if the rebuild began there.
        m_inputCard->hide();
        m_inputCard->deleteLater();
    }
    // Each kind builds only some of these controls, and refreshInputArea() goes by which are set.
    // One left over from the previous card would point into a widget about to be deleted.
    m_field = nullptr;
    m_insert = m_search = nullptr;
    m_translation = nullptr;
    m_template = nullptr;
    m_rights = m_sourceNote = nullptr;
    m_biblePicker = nullptr;
    m_readingPicker = nullptr;
    m_hymnPicker = nullptr;
    // Records what the card was built for. The kind steers refreshInputArea(); the pack state
    // matters because the list of translations is filled according to it.
    m_inputKind = m_model.sermonMaterialKind();
    m_inputPackState = m_model.hasVantorPack();
    switch (*m_inputKind) {
    case SermonMaterialKind::bible: m_inputCard = makeBibleCard(); break;
    case SermonMaterialKind::responsiveReading: m_inputCard = makeReadingCard(); break;
    case SermonMaterialKind::hymn: m_inputCard = makeHymnCard(); break;
    // This kind has a notice and no controls. All control members stay null, so refreshInputArea()
    // finds nothing to update.
    case SermonMaterialKind::corwell: {
        auto* box = new QMGroupBox(sermonMaterialTitle(SermonMaterialKind::corwell));
        box->setObjectName(QStringLiteral("corwell-sermon-controls-anchor"));
        auto* l = new QMLabel(QStringLiteral("코웰 설교 인용은 준비 중입니다."), TextStyle::callout, QMLabel::Tone::secondary);
        box->contentLayout()->addWidget(l);
        m_inputCard = box;
        break;
    }
    }
    m_inputSlot->addWidget(m_inputCard);
}

// Brings the controls of the current card up to the model. It changes values and visibility but
// creates nothing, and each control is tested first because the kinds differ in what they have.
void SermonAssistantView::refreshInputArea() {
    // Before the first rebuildInputArea() there is no card to refresh.
    if (!m_inputKind) return;
    // The kind the card was built for, not the model's current one: if the model has moved on, the
    // old card's field must not be given another kind's text.
    const SermonMaterialKind kind = *m_inputKind;
    const bool busy = m_model.isBusy();
    if (m_field) {
        const QString& text = kind == SermonMaterialKind::bible ? m_model.bibleReferenceInput()
                              : kind == SermonMaterialKind::responsiveReading ? m_model.responsiveReadingInput()
                                                                             : m_model.hymnInput();
        // Skipped when the text is equal, as it is after each keystroke; setting it again would
        // move the cursor to the end and drop the undo history.
        if (m_field->text() != text) m_field->setText(text);
    }
    if (m_insert) {
        // Inserting takes three things: the model is not busy, the material is reported ready, and
        // there is a callback to insert it. Without a readiness callback the material counts as
        // not ready.
        const bool ready = m_actions.isSermonMaterialReady && m_actions.isSermonMaterialReady(kind);
        m_insert->setEnabled(!busy && ready && m_actions.insertSermonMaterial);
    }
    if (m_search) m_search->setEnabled(!busy);
    if (m_template) m_template->setEntries(m_model.folders(), templateID(m_model, kind));
    if (m_translation) {
        // Each item carries its translation as an int, so the lookup does not depend on the order
        // of the list. A translation that is not listed gives -1 and the selection stays where it
        // is; that can happen without a data pack, when the list has a single entry.
        const int i = m_translation->findData(int(m_model.bibleTranslation()));
        if (i >= 0 && i != m_translation->currentIndex()) m_translation->setCurrentIndex(i);
        const bool classic = m_model.bibleTranslation() == BibleTranslation::revisedKoreanClassic;
        // m_rights and m_sourceNote are created in makeBibleCard() together with m_translation, so
        // the test of m_translation covers them too.
        m_rights->setVisible(classic);
        const auto note = sourceNote(m_model.bibleTranslation());
        m_sourceNote->setVisible(note.has_value());
        m_sourceNote->setText(note.value_or(QString()));
    }
    if (m_biblePicker) m_biblePicker->refresh();
    if (m_readingPicker) m_readingPicker->refresh();
    if (m_hymnPicker) m_hymnPicker->refresh();
}

// Lays out the Bible card from top to bottom: translation and template, the rights line and source
// note, the reference field with its buttons, and the quick picker. The current translation, the
// templates and the visibility of the two lines are left to refreshInputArea(), so a new card
// needs that call before it matches the model.
QWidget* SermonAssistantView::makeBibleCard() {
    auto* box = new QMGroupBox(QStringLiteral("성경구절 입력"));
    box->setObjectName(QStringLiteral("sermon.input.bible"));
    box->label()->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    auto* v = box->contentLayout();
    v->setSpacing(10);

    auto* choice = new QHBoxLayout;
    choice->setSpacing(12);
    choice->addWidget(caption(QStringLiteral("성경 번역본")));
    m_translation = new QComboBox;
    m_translation->setObjectName(QStringLiteral("sermon.bible.translation"));
    m_translation->setAccessibleName(QStringLiteral("성경 번역본"));
    m_translation->setFixedWidth(240);
    // With a data pack each translation is offered, without one just 개역한글. The list is filled here
    // and nowhere else, so a change of pack state needs a new card.
    if (m_model.hasVantorPack())
        for (auto t : EnumCases<BibleTranslation>::all) m_translation->addItem(rawValue(t), int(t));
    else
        m_translation->addItem(rawValue(BibleTranslation::revisedKoreanClassic), int(BibleTranslation::revisedKoreanClassic));
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so the
    // selection made by refreshInputArea() does not come back as a request to change the
    // translation.
    connect(m_translation, &QComboBox::activated, this, [this](int i) {
        const auto t = BibleTranslation(m_translation->itemData(i).toInt());
        if (m_actions.selectBibleTranslation) m_actions.selectBibleTranslation(t);
    });
    choice->addWidget(m_translation);
    choice->addWidget(caption(QStringLiteral("적용 템플릿")));
    m_template = new SermonTemplatePicker(SermonMaterialKind::bible);
    m_template->setObjectName(QStringLiteral("sermon.template.bible"));
    m_template->setFixedWidth(190);
    connect(m_template, &SermonTemplatePicker::templateChosen, this, [this](auto id, auto kind) {
        if (m_actions.selectSermonTemplate) m_actions.selectSermonTemplate(id, kind);
    });
    choice->addWidget(m_template);
    choice->addStretch(1);
    v->addLayout(choice);

    m_rights = new QWidget;
    auto* rh = new QHBoxLayout(m_rights);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->setSpacing(8);
    rh->addWidget(new QMLabel(QStringLiteral("개역한글(1961) · ") + QString::fromUtf8(kRevisedKoreanClassicHolder),
                              TextStyle::caption, QMLabel::Tone::secondary));
    auto* link = new QPushButton(QStringLiteral("이용 안내"));
    link->setFlat(true);
    link->setFont(QMDesign::font(TextStyle::caption));
    link->setAccessibleName(QStringLiteral("개역한글 이용 안내"));
    connect(link, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(kRevisedKoreanClassicTermsURL))); });
    rh->addWidget(link);
    rh->addStretch(1);
    v->addWidget(m_rights);
    m_sourceNote = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary);
    m_sourceNote->setWordWrap(true);
    v->addWidget(m_sourceNote);

    auto* input = new QHBoxLayout;
    input->setSpacing(10);
    addMaterialField(input, SermonMaterialKind::bible, QStringLiteral("sermon.bible.reference"), QStringLiteral("요한복음 3장 16절 ~ 17절 또는 요3:16-17"),
                     QStringLiteral("성경구절"), [this](const QString& t) { m_model.setBibleReferenceInput(t); });
    addPreviewAndInsertButtons(input, SermonMaterialKind::bible, QStringLiteral("bible"));
    v->addLayout(input);

    // Without the quick-pick action no picker is made and its member stays null, which
    // refreshInputArea() allows for.
    if (m_actions.quickPick) {
        m_biblePicker = new BibleQuickPickerView(m_model, m_actions.quickPick);
        m_biblePicker->setObjectName(QStringLiteral("sermon.bibleQuickPicker"));
        v->addWidget(m_biblePicker);
    }
    return box;
}

// The typed-input field of a material card: editing writes the model, return previews like the button.
void SermonAssistantView::addMaterialField(QHBoxLayout* row, SermonMaterialKind kind, const QString& objectName,
                                           const QString& placeholder, const QString& accessibleName,
                                           std::function<void(const QString&)> onEdited) {
    // The view has one m_field, shared by all kinds, and it belongs to the current card. Hence at
    // most one call per card: refreshInputArea() would keep only the last field in step.
    m_field = new QLineEdit;
    m_field->setObjectName(objectName);
    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(accessibleName);
    // textEdited is emitted for the user's editing but not for setText(), so text written by
    // refreshInputArea() does not return to the model as typing.
    connect(m_field, &QLineEdit::textEdited, this, std::move(onEdited));
    // The kind is captured by value when the card is built, so Return previews this card's
    // material even if the model's kind has changed since.
    connect(m_field, &QLineEdit::returnPressed, this, [this, kind] { runPreview(kind); });
    row->addWidget(m_field, 1);
}

// Adds the two buttons to the row, with ids made from the prefix: "bible" gives
// "sermon.bible.preview" and "sermon.bible.insert". Only the insert button is remembered, because
// its enabled state follows the model; the preview button remains usable.
void SermonAssistantView::addPreviewAndInsertButtons(QHBoxLayout* row, SermonMaterialKind kind, const QString& idPrefix) {
    auto* preview = iconButton(QStringLiteral("미리보기"), QStringLiteral("magnifyingglass"), false,
                               QStringLiteral("sermon.%1.preview").arg(idPrefix));
    connect(preview, &QPushButton::clicked, this, [this, kind] { runPreview(kind); });
    row->addWidget(preview);
    m_insert = iconButton(QStringLiteral("스크리벨에 입력"), QStringLiteral("text.cursor"), true,
                          QStringLiteral("sermon.%1.insert").arg(idPrefix));
    connect(m_insert, &QPushButton::clicked, this, [this, kind] {
        if (m_actions.insertSermonMaterial) m_actions.insertSermonMaterial(kind);
    });
    row->addWidget(m_insert);
}

// Built like the Bible card but without translation controls, so m_translation, m_rights and
// m_sourceNote stay null. The line at the top tells the user which mark stands for which speaker
// in the inserted text.
QWidget* SermonAssistantView::makeReadingCard() {
    auto* box = new QMGroupBox(QStringLiteral("교독문 입력"));
    box->setObjectName(QStringLiteral("sermon.input.responsiveReading"));
    box->label()->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    auto* v = box->contentLayout();
    v->setSpacing(10);
    v->addWidget(new QMLabel(QStringLiteral("인도자는 ●, 회중은 ○, 다같이는 ◑ 표시를 붙여 입력합니다."), TextStyle::callout,
                             QMLabel::Tone::secondary));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(caption(QStringLiteral("적용 템플릿")));
    m_template = new SermonTemplatePicker(SermonMaterialKind::responsiveReading);
    m_template->setObjectName(QStringLiteral("sermon.template.responsiveReading"));
    m_template->setFixedWidth(190);
    connect(m_template, &SermonTemplatePicker::templateChosen, this, [this](auto id, auto kind) {
        if (m_actions.selectSermonTemplate) m_actions.selectSermonTemplate(id, kind);
    });
    row->addWidget(m_template);
    row->addStretch(1);
    v->addLayout(row);
    auto* input = new QHBoxLayout;
    input->setSpacing(10);
    addMaterialField(input, SermonMaterialKind::responsiveReading, QStringLiteral("sermon.responsiveReading.input"), QStringLiteral("교독문 1번 또는 교독문1번"),
                     QStringLiteral("교독문"), [this](const QString& t) { m_model.setResponsiveReadingInput(t); });
    addPreviewAndInsertButtons(input, SermonMaterialKind::responsiveReading, QStringLiteral("responsiveReading"));
    v->addLayout(input);
    if (m_actions.quickPick) {
        // A number chosen in the picker is previewed straight away through the callback; the user
        // need not press the preview button as well.
        m_readingPicker = new ResponsiveReadingQuickPickerView(
            m_model, m_actions.quickPick, [this](int64_t n) { previewResponsiveReadingQuickNumberFromUserEvent(n); });
        m_readingPicker->setObjectName(QStringLiteral("sermon.readingQuickPicker"));
        v->addWidget(m_readingPicker);
    }
    return box;
}

// The one card with a search button in place of the preview and insert pair. m_insert stays null
// here, since inserting is done from the hymn preview card, where the lyrics and the image have a
// button each.
QWidget* SermonAssistantView::makeHymnCard() {
    auto* box = new QMGroupBox(QStringLiteral("찬송가 입력"));
    box->setObjectName(QStringLiteral("sermon.input.hymn"));
    box->label()->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    auto* v = box->contentLayout();
    v->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(caption(QStringLiteral("가사 적용 템플릿")));
    m_template = new SermonTemplatePicker(SermonMaterialKind::hymn);
    m_template->setObjectName(QStringLiteral("sermon.template.hymn"));
    m_template->setFixedWidth(190);
    m_template->setToolTip(QStringLiteral("선택한 템플릿은 가사 입력에 적용됩니다."));
    connect(m_template, &SermonTemplatePicker::templateChosen, this, [this](auto id, auto kind) {
        if (m_actions.selectSermonTemplate) m_actions.selectSermonTemplate(id, kind);
    });
    row->addWidget(m_template);
    row->addStretch(1);
    v->addLayout(row);
    auto* input = new QHBoxLayout;
    input->setSpacing(10);
    addMaterialField(input, SermonMaterialKind::hymn, QStringLiteral("sermon.hymn.input"), QStringLiteral("찬송가 1장 또는 찬송가1장"),
                     QStringLiteral("찬송가"), [this](const QString& t) { m_model.setHymnInput(t); });
    m_search = iconButton(QStringLiteral("검색"), QStringLiteral("magnifyingglass"), true, QStringLiteral("sermon.hymn.search"));
    // The same call as Return in the field. refreshInputArea() disables the button while the model
    // is busy, but Return is not blocked by that.
    connect(m_search, &QPushButton::clicked, this, [this] { runPreview(SermonMaterialKind::hymn); });
    input->addWidget(m_search);
    v->addLayout(input);
    if (m_actions.quickPick) {
        m_hymnPicker = new HymnQuickPickerView(m_model, m_actions.quickPick,
                                               [this](int64_t n) { previewHymnQuickNumberFromUserEvent(n); });
        m_hymnPicker->setObjectName(QStringLiteral("sermon.hymnQuickPicker"));
        v->addWidget(m_hymnPicker);
    }
    return box;
}

// Decides which preview card belongs on the screen and rebuilds it only when something it depends
// on has changed. The order matters: compare the key, silence the old probe, drop the old card,
// build the new one, attach a new probe, then put the card into its slot.
void SermonAssistantView::refreshPreview() {
    const auto kind = m_model.sermonMaterialKind();
    const auto previewKind = m_model.sermonPreviewKind();
    const QString& text = m_model.sermonPreviewText();
    enum { none, textCard, hymnCard } which = none;
    // A card appears only when there is text and the preview belongs to the kind now selected.
    // With the Bible selected and a hymn preview still in the model, both tests fail and no card
    // is shown. Corwell never gets one.
    if (kind == SermonMaterialKind::hymn && previewKind == SermonMaterialKind::hymn && !text.isEmpty()) which = hymnCard;
    else if (kind != SermonMaterialKind::corwell && !text.isEmpty() && previewKind && *previewKind == kind) which = textCard;
    // The text card shows the display form (a Hebrew passage laid out right to left).
    const QString shown = which == textCard ? m_model.sermonPreviewDisplayText() : text;
    // Joins what the cards depend on into one string. A text card that is not busy, may be
    // exported and has no notices starts with "1|", the request id and "010", followed by the
    // text. Anything new that a card displays has to be added here, or the card on screen will not
    // follow it.
    QString key = QString::number(which) + QLatin1Char('|') + m_model.sermonPreviewScrollRequest().toString() +
                  QString::number(m_model.isBusy()) + QString::number(m_model.sermonPreviewAllowsExport()) +
                  QString::number(m_model.sermonPreviewBibleContentQualityNotices().size()) + shown +
                  QString::number(int(m_model.bibleTranslation())) + QString::number(int(m_model.hebrewPreviewAlignment())) +
                  (m_model.hymnImagePreview() ? m_model.hymnImagePreview()->path : QString());
    // Leaving the card alone keeps the reader's scroll position and text selection.
    if (key == m_previewKey) return;
    m_previewKey = key;
    // The discarded card's probe must not report on its own.
    if (m_previewProbe) m_previewProbe->update(std::nullopt, 0, std::nullopt, std::nullopt, {});
    // Hidden first, as deletion waits for the event loop. The member is cleared because there may
    // be no new card to take its place.
    if (m_previewCard) {
        m_previewCard->hide();
        m_previewCard->deleteLater();
        m_previewCard = nullptr;
    }
    // The key is already stored, so repeated calls with nothing to show end at the comparison
    // above.
    if (which == none) return;
    m_previewCard = which == hymnCard ? makeHymnPreviewCard() : makeTextPreviewCard();
    m_previewCard->setObjectName(QStringLiteral("sermon-preview-card"));
    // Stays empty unless the preview is a hymn with an image; the probe then has just the text to
    // look for.
    std::optional<QString> imageIdentity;
    if (previewKind == SermonMaterialKind::hymn && m_model.hymnImagePreview())
        imageIdentity = hymnImageIdentity(m_model.hymnImagePreview()->path);
    attachPreviewProbe(m_previewCard, shown, imageIdentity);
    m_previewSlot->addWidget(m_previewCard);
}

// Behind the shown card: reports once per new preview render id when the preview's text
// (and a hymn's score image) is on screen. A card rebuilt for an id already reported
// watches nothing.
void SermonAssistantView::attachPreviewProbe(QWidget* card, const QString& shownText,
                                             const std::optional<QString>& imageIdentity) {
    // The probe is a child of the card, so it is deleted along with it and each new card gets its
    // own.
    m_previewProbe = new GUIPerformanceRenderProbe(card);
    m_previewProbe->setObjectName(QStringLiteral("sermon.previewProbe"));
    const QUuid request = m_model.sermonPreviewScrollRequest();
    // An empty id gives the probe nothing to report. For example, a preview is reported and then
    // the busy flag changes: the key differs, the card is rebuilt with the same request id, and
    // since that equals m_reportedPreviewID no second report is made.
    std::optional<QUuid> renderID;
    if (!request.isNull() && request != m_reportedPreviewID) renderID = request;
    m_previewProbe->update(renderID, kPreviewProbeDelayMilliseconds, shownText, imageIdentity,
                           [this](const QUuid& id, bool counted) {
                               // Stored before the report goes out, so a card rebuilt in the
                               // course of reportDisplayPass() already finds this id reported.
                               m_reportedPreviewID = id;
                               reportDisplayPass(id, counted);
                           });
}

QWidget* SermonAssistantView::makeCloseButton() {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("sermon.preview.close"));
    b->setAutoRaise(true);
    b->setIcon(symbol(QStringLiteral("xmark.circle.fill"), secondary(palette())));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(QStringLiteral("미리보기 닫기"));
    b->setAccessibleName(QStringLiteral("미리보기 닫기"));
    connect(b, &QToolButton::clicked, this, [this] {
        if (m_actions.dismissSermonPreview) m_actions.dismissSermonPreview();
    });
    return b;
}

// Builds the card for Bible passages and responsive readings from the model's present state: title
// row, text, quality notices if there are any, and the copy row. Nothing here updates later;
// refreshPreview() replaces the whole card when its key changes.
QWidget* SermonAssistantView::makeTextPreviewCard() {
    auto* box = new QMGroupBox(QString());
    box->label()->hide();
    auto* v = box->contentLayout();
    v->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(symbolLabel(QStringLiteral("doc.text.magnifyingglass"), 16, palette().color(QPalette::WindowText)));
    auto* t = new QMLabel(QStringLiteral("미리보기"), TextStyle::headline);
    t->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    title->addWidget(t);
    // An empty preview kind compares unequal, so it counts as not Bible and gets no translation
    // badge and no Hebrew layout.
    const bool bible = m_model.sermonPreviewKind() == SermonMaterialKind::bible;
    if (bible) title->addWidget(badge(rawValue(m_model.bibleTranslation())));
    title->addStretch(1);
    title->addWidget(makeCloseButton());
    v->addLayout(title);

    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("sermon.preview.text"));
    text->setReadOnly(true);
    text->setPlainText(m_model.sermonPreviewDisplayText());
    // Assistive technology gets the plain preview text, while the editor shows the display form,
    // which may differ for Hebrew.
    text->setAccessibleName(m_model.sermonPreviewText());
    text->setFont(QMDesign::font(TextStyle::body));
    // Right-to-left layout takes all three: a Bible preview, the Hebrew text and the right
    // alignment setting. The chosen Hebrew font below does not depend on the alignment.
    const bool rtl = bible && m_model.bibleTranslation() == BibleTranslation::hebrew &&
                     m_model.hebrewPreviewAlignment() == HebrewPreviewAlignment::right;
    // The preview font is set 4 points above the body size, so a 13-point body gives 17. An empty
    // font name keeps the body font.
    if (bible && m_model.bibleTranslation() == BibleTranslation::hebrew && !m_model.hebrewBiblePreviewFontName().isEmpty())
        text->setFont(QFont(m_model.hebrewBiblePreviewFontName(), QMDesign::font(TextStyle::body).pointSize() + 4));
    if (rtl) {
        // The text direction orders punctuation and mixed runs, which alignment alone would not
        // do. The widget's own direction is set as well, so that the editor's frame and scroll bar
        // are mirrored with the text.
        QTextOption option = text->document()->defaultTextOption();
        option.setAlignment(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        text->document()->setDefaultTextOption(option);
        text->setLayoutDirection(Qt::RightToLeft);
    }
    text->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid rgba(0,0,0,40);border-radius:6px;padding:10px;}"));
    // Tall enough for the whole passage, up to a screenful.
    const int lines = int(m_model.sermonPreviewText().count(QLatin1Char('\n'))) + 2;
    // Must come after the font is chosen, since it measures that font. With a line spacing of 20,
    // three line breaks give 5 lines and 5 * 20 + 40 = 140; thirty give 680, cut to 420. Lines
    // wrapped by the width are not counted, and what does not fit scrolls.
    text->setFixedHeight(std::clamp(lines * QFontMetrics(text->font()).lineSpacing() + 40, 80, 420));
    v->addWidget(text);

    const auto& notices = m_model.sermonPreviewBibleContentQualityNotices();
    const bool allows = m_model.sermonPreviewAllowsExport();
    if (!notices.empty()) {
        auto* noticeBox = new QFrame;
        noticeBox->setObjectName(QStringLiteral("sermon.preview.notices"));
        // The dots in the name are escaped so that they are not read as class selectors, and
        // selecting by name keeps the orange background from the labels inside.
        noticeBox->setStyleSheet(QStringLiteral("QFrame#sermon\\.preview\\.notices{background:rgba(255,149,0,23);border-radius:8px;}"));
        auto* nv = new QVBoxLayout(noticeBox);
        nv->setContentsMargins(10, 10, 10, 10);
        nv->setSpacing(6);
        // Gathers the messages in the order shown, so that the frame can be read out as one piece;
        // the closing line is added last.
        QStringList all;
        for (const auto& n : notices) {
            auto* l = new QLabel(n.message());
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            l->setFont(QMDesign::font(TextStyle::caption, QFont::DemiBold));
            // Red for missing material, orange while checking, grey for all other states.
            const char* colour = n.state == BibleContentQualityState::missingMaterial ? "#d70015"
                                 : n.state == BibleContentQualityState::checking   ? "#c35a00"
                                                                                   : "#6e6e73";
            l->setStyleSheet(QStringLiteral("color:%1;").arg(QLatin1String(colour)));
            nv->addWidget(l);
            all << n.message();
        }
        // Chosen by whether export is allowed, not by the notices themselves: the same notices can
        // stand above either line.
        const QString tail = allows ? QStringLiteral("본문 품질 정보입니다. 표시된 위치와 상태를 확인해 주세요.")
                                    : QStringLiteral("상태 확인이 끝날 때까지 앱의 복사 버튼과 스크리벨 문서 입력을 사용할 수 없습니다.");
        auto* tl = new QMLabel(tail, TextStyle::caption, QMLabel::Tone::secondary);
        tl->setWordWrap(true);
        nv->addWidget(tl);
        noticeBox->setAccessibleName((all << tail).join(QLatin1Char(' ')));
        v->addWidget(noticeBox);
    }
    auto* actions = new QHBoxLayout;
    actions->addWidget(new QMLabel(allows ? QStringLiteral("내용을 확인한 뒤 복사할 수 있습니다.")
                                          : QStringLiteral("본문 상태를 확인하고 있습니다."),
                                   TextStyle::caption, QMLabel::Tone::secondary));
    actions->addStretch(1);
    auto* copy = iconButton(QStringLiteral("복사"), QStringLiteral("doc.on.doc"), false, QStringLiteral("sermon.preview.copy"));
    // Copying waits until the model is idle and allows export. The condition also protects the
    // handler below, which calls the callback without testing it; a disabled button emits no
    // click.
    copy->setEnabled(!m_model.isBusy() && allows && m_actions.copySermonPreview);
    connect(copy, &QPushButton::clicked, this, [this] { m_actions.copySermonPreview(); });
    actions->addWidget(copy);
    v->addLayout(actions);
    return box;
}

// Puts the lyrics and, with a data pack, the score side by side at equal stretch, each with its
// own copy and insert buttons. Without a pack the lyrics take the full width.
QWidget* SermonAssistantView::makeHymnPreviewCard() {
    auto* box = new QMGroupBox(QString());
    box->label()->hide();
    auto* v = box->contentLayout();
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(symbolLabel(QStringLiteral("rectangle.split.2x1"), 16, palette().color(QPalette::WindowText)));
    auto* t = new QMLabel(QStringLiteral("찬송가 미리보기"), TextStyle::headline);
    t->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    title->addWidget(t);
    const auto& image = m_model.hymnImagePreview();
    if (image) {
        title->addWidget(badge(QString::number(image->number) + QStringLiteral("장")));
        title->addWidget(new QMLabel(image->title, TextStyle::caption, QMLabel::Tone::secondary));
    }
    title->addStretch(1);
    title->addWidget(makeCloseButton());
    v->addLayout(title);

    const bool busy = m_model.isBusy();
    // Shared by both insert buttons below. A missing readiness callback counts as not ready.
    const bool ready = m_actions.isSermonMaterialReady && m_actions.isSermonMaterialReady(SermonMaterialKind::hymn);
    auto* content = new QHBoxLayout;
    content->setSpacing(12);
    auto* lyrics = new QMGroupBox(QStringLiteral("가사"));
    auto* copy = iconButton(QStringLiteral("가사 복사"), QStringLiteral("doc.on.doc"), false,
                            QStringLiteral("sermon.preview.copyLyrics"));
    copy->setEnabled(!busy && m_actions.copySermonPreview);
    connect(copy, &QPushButton::clicked, this, [this] { m_actions.copySermonPreview(); });
    lyrics->contentLayout()->addWidget(copy, 0, Qt::AlignRight);
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("sermon.preview.text"));
    text->setReadOnly(true);
    text->setPlainText(m_model.sermonPreviewText());
    text->setFixedHeight(340);
    text->setFont(QMDesign::font(TextStyle::body));
    lyrics->contentLayout()->addWidget(text);
    auto* lrow = new QHBoxLayout;
    lrow->addWidget(new QMLabel(QStringLiteral("찬송가 가사"), TextStyle::caption, QMLabel::Tone::secondary));
    lrow->addStretch(1);
    auto* insert = iconButton(QStringLiteral("가사 입력"), QStringLiteral("text.cursor"), true,
                              QStringLiteral("sermon.preview.insertLyrics"));
    // Tests the callback here because the click handler does not. Unlike copying, inserting also
    // waits for the material to be ready.
    insert->setEnabled(!busy && ready && m_actions.insertSermonMaterial);
    connect(insert, &QPushButton::clicked, this, [this] { m_actions.insertSermonMaterial(SermonMaterialKind::hymn); });
    lrow->addWidget(insert);
    lyrics->contentLayout()->addLayout(lrow);
    content->addWidget(lyrics, 1);

    if (m_model.hasVantorPack()) {
        auto* photo = new QMGroupBox(QStringLiteral("사진"));
        auto* copyImage = iconButton(QStringLiteral("사진 복사"), QStringLiteral("doc.on.doc"), false,
                                     QStringLiteral("sermon.preview.copyImage"));
        copyImage->setEnabled(!busy && image.has_value() && m_actions.copyHymnImagePreview);
        connect(copyImage, &QPushButton::clicked, this, [this] { m_actions.copyHymnImagePreview(); });
        photo->contentLayout()->addWidget(copyImage, 0, Qt::AlignRight);
        auto* area = new QLabel;
        area->setObjectName(QStringLiteral("sermon.preview.image"));
        area->setFixedHeight(340);
        area->setAlignment(Qt::AlignCenter);
        // Stays null when the model has no image or the file cannot be read, and both cases lead
        // to the message in place of the score.
        QImage img;
        if (image) {
            QImageReader reader(image->path);
            // Turns the picture as its orientation metadata asks, so a page photographed sideways
            // is shown upright.
            reader.setAutoTransform(true);
            img = reader.read();
        }
        if (!img.isNull()) {
            // The height of 316 is the label's 340 less 12 of padding above and below. Proportions
            // are kept: a score of 1000 by 2000 becomes 158 by 316, one of 1600 by 800 becomes 400
            // by 200. It is scaled once and does not grow with the window.
            area->setPixmap(QPixmap::fromImage(img.scaled(400, 316, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            area->setStyleSheet(QStringLiteral("QLabel{background:white;border-radius:8px;padding:12px;}"));
            auto* marker = new GUIPerformanceHymnImageMarker(area);
            marker->setObjectName(QStringLiteral("sermon.preview.imageMarker"));
            // Runs only for a decoded score, so image is known to have a value. The marker gets
            // the same request id and path identity as the probe, which ties the visible score to
            // this preview.
            marker->update(m_model.sermonPreviewScrollRequest(), hymnImageIdentity(image->path));
        } else {
            area->setTextFormat(Qt::PlainText);
            area->setText(QStringLiteral("사진을 불러올 수 없습니다."));
            area->setStyleSheet(QStringLiteral("QLabel{background:rgba(0,0,0,20);border-radius:8px;color:#6e6e73;}"));
        }
        photo->contentLayout()->addWidget(area);
        auto* prow = new QHBoxLayout;
        prow->addWidget(new QMLabel(QStringLiteral("찬송가 사진"), TextStyle::caption, QMLabel::Tone::secondary));
        prow->addStretch(1);
        auto* insertImage = iconButton(QStringLiteral("사진 입력"), QStringLiteral("photo.badge.arrow.down"), true,
                                       QStringLiteral("sermon.preview.insertImage"));
        insertImage->setEnabled(!busy && ready && m_actions.insertHymnImage);
        connect(insertImage, &QPushButton::clicked, this, [this] { m_actions.insertHymnImage(); });
        prow->addWidget(insertImage);
        photo->contentLayout()->addLayout(prow);
        content->addWidget(photo, 1);
    }
    v->addLayout(content);
    return box;
}

}  // namespace qm
