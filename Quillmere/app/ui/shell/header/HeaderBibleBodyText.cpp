/*
 * Shows the verse through a QTextDocument that measuring and painting share. The constructor,
 * setSize() and changes in UserDefaults all go through reload(), which reads the stored values and
 * rebuilds the document. Size queries and painting then each set the wrap width they need, so none
 * may rely on the width left by another. Mouse, keyboard and accessibility action meet in
 * openEditor(). The editor's draft comes back through apply(), and a change stored under m_key
 * reaches the display through the valueChanged connection.
 */
#include "app/ui/shell/header/HeaderBibleBodyText.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/shell/header/HeaderBibleInlineEditor.h"
#include "app/ui/shell/header/HeaderFont.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"
#include "church-calendar/HeaderBibleLayoutPreference.h"
#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

namespace qm {

namespace {

const QString editAction = QStringLiteral("줄바꿈 편집");

// The verse as one text element with the action that opens the editor.
class BodyAccessible : public QAccessibleWidget {
public:
    explicit BodyAccessible(HeaderBibleBodyText* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QStringList actionNames() const override { return {editAction}; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (name == editAction) static_cast<HeaderBibleBodyText*>(widget())->openEditor();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* bodyFactory(const QString& className, QObject* object) {
    // The name is the one in the meta-object, namespace included. Null leaves other objects to the
    // remaining factories.
    if (className == QLatin1String("qm::HeaderBibleBodyText"))
        if (auto* w = qobject_cast<HeaderBibleBodyText*>(object)) return new BodyAccessible(w);
    return nullptr;
}

}  // namespace

HeaderBibleBodyText::HeaderBibleBodyText(const QString& text, double size, const std::optional<QString>& reference,
                                         const std::optional<QString>& translation, AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_text(text), m_size(size) {
    // A static local is initialised once, so the factory is installed with the first widget and
    // not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(bodyFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("scrivel.header.editableBody"));
    setToolTip(QStringLiteral("더블 클릭하여 말씀의 줄바꿈을 편집합니다."));
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth() only when the policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Without the default margin the document's size is exactly that of its text, and the text
    // reaches the widget's edges.
    m_document.setDocumentMargin(0);
    HeaderBibleLayoutPreference::migrate(model.defaults(), reference, translation, text);
    m_key = HeaderBibleLayoutPreference::key(reference, translation, text);
    // The text size is not among these keys; it arrives through setSize().
    connect(&model.defaults(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == m_key || key == QLatin1String(HeaderBibleKeys::fontName) || key == QLatin1String(HeaderBibleKeys::lineSpacing))
            reload();
    });
    reload();
}

double HeaderBibleBodyText::pointSize() const { return HeaderBibleDisplay::bodySize(m_size); }
int HeaderBibleBodyText::heightOfLines(int lines) const {
    const QFontMetricsF fm(m_document.defaultFont());
    // The spacing counts once for each line, the last included, as in the document. With a font
    // line of 20 and a spacing of 3, two lines give 46; fractions round up so no line is clipped.
    return int(std::ceil(lines * (fm.lineSpacing() + m_lineSpacing)));
}

void HeaderBibleBodyText::setSize(double size) {
    if (size == m_size) return;
    m_size = size;
    reload();
}

double HeaderBibleBodyText::lineSpacing() const { return m_lineSpacing; }
QString HeaderBibleBodyText::shownText() const { return HeaderBibleLayoutPreference::shownText(m_text, m_override); }

void HeaderBibleBodyText::reload() {
    const UserDefaults& d = m_model.defaults();
    m_fontName = d.stringValue(QLatin1String(HeaderBibleKeys::fontName)).value_or(QString());
    // An absent override becomes an empty string, which shownText() receives together with the
    // original.
    m_override = d.stringValue(m_key).value_or(QString());
    m_lineSpacing = HeaderBibleDisplay::lineSpacing(d.realValue(QLatin1String(HeaderBibleKeys::lineSpacing)).value_or(3));
    const QString shown = shownText();
    setAccessibleName(QStringLiteral("말씀 본문: ") + shown);
    m_document.setDefaultFont(HeaderFont::make(m_fontName, pointSize()));
    // setPlainText() replaces the blocks, so alignment and line height have to be merged in
    // afterwards. Each '\n' starts a block of its own, hence the selection of the whole document.
    m_document.setPlainText(shown);
    QTextCursor all(&m_document);
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignRight);
    format.setLineHeight(m_lineSpacing, QTextBlockFormat::LineDistanceHeight);
    // Every line, also a paragraph's last, gets the spacing below it.
    all.mergeBlockFormat(format);
    updateGeometry();
    update();
    // Sent last, so a listener that asks for a size gets the one of the rebuilt document.
    emit metricsChanged();
}

void HeaderBibleBodyText::layoutDocument(int width) const {
    // A new width makes the document lay itself out again, so an unchanged one is skipped. The
    // floor of 1 keeps a negative width from being set, which QTextDocument takes as no wrapping.
    if (m_document.textWidth() != width) m_document.setTextWidth(std::max(1, width));
}

int HeaderBibleBodyText::heightForWidth(int width) const {
    layoutDocument(width);
    return int(std::ceil(m_document.size().height()));
}

QSize HeaderBibleBodyText::sizeHint() const {
    // A width of -1 turns wrapping off, so idealWidth() is that of the longest line: 312.4 becomes
    // 313. The document stays at that width until the next caller sets its own.
    m_document.setTextWidth(-1);
    const int ideal = int(std::ceil(m_document.idealWidth()));
    return QSize(ideal, heightForWidth(ideal));
}

// Any width will do: the text wraps to it.
QSize HeaderBibleBodyText::minimumSizeHint() const { return QSize(40, 0); }

void HeaderBibleBodyText::paintEvent(QPaintEvent*) {
    // A size query may have left the document at another width.
    layoutDocument(width());
    QPainter p(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document draws with the Text role, meant for input fields; this verse stands on the
    // window's background.
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    m_document.documentLayout()->draw(&p, context);
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of 1 leaves room for the outer half of the 1.5 wide pen, 0.75, inside the
        // widget.
        p.setPen(QPen(QMDesign::withAlpha(QMDesign::accent(palette()), 0.6), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void HeaderBibleBodyText::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEditor();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HeaderBibleBodyText::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void HeaderBibleBodyText::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void HeaderBibleBodyText::changeEvent(QEvent* event) {
    // Colours are read from the palette while painting, so a repaint is enough and the document
    // stays as it is.
    if (event->type() == QEvent::PaletteChange) update();
    QWidget::changeEvent(event);
}

void HeaderBibleBodyText::mouseDoubleClickEvent(QMouseEvent*) { openEditor(); }

HeaderBibleInlineEditor* HeaderBibleBodyText::editor() const { return m_editor; }

void HeaderBibleBodyText::openEditor() {
    // One editor at a time. It deletes itself on closing, which clears m_editor and lets the next
    // call build a new one.
    if (m_editor) return;
    m_editor = new HeaderBibleInlineEditor(m_text, shownText(), m_model, this);
    connect(m_editor, &HeaderBibleInlineEditor::applied, this, [this](const QString& draft) { apply(draft); });
    m_editor->popUpBelow(this);
}

void HeaderBibleBodyText::apply(const QString& draft) {
    HeaderBibleLayoutPreference::apply(m_model.defaults(), m_key, m_text, draft);
    // apply() can also be called with no editor open. Closing from within the editor's own signal
    // works because Qt defers the deletion until control is back in the event loop.
    if (m_editor) m_editor->close();
}

}  // namespace qm
