/*
 * Makes the scripted host's editor react to accessibility writes and to the paste key. Writes the
 * tree has accepted arrive in `written`, which turns them into a new selection or replaced text,
 * and Command-V ends in the same replacement using the pasteboard's text. Text and selection live
 * only in the tree's attributes, so a test and the automation see the same state.
 */
#include "LiveEditorWorld.h"

namespace qm::test {

// Writes to an element other than the current editor are ignored, as is a list of several ranges.
void LiveEditorAccessibility::written(const AxElement& e, const QString& name, const AxValue& v) {
    if (m_tree.idOf(e) != m_editor()) return;
    if (name == ax::attr::SelectedTextRange && followsSelectionWrites) {
        select({v.toRange().location, v.toRange().length});
    } else if (name == ax::attr::SelectedTextRanges && followsSelectionWrites && v.items().size() == 1) {
        select({v.items()[0].toRange().location, v.items()[0].toRange().length});
    } else if (name == ax::attr::SelectedText && followsTextWrites) {
        replaceSelection(v.toString());
    }
}

QString LiveEditorAccessibility::text() const {
    return m_tree.attribute(m_tree.element(m_editor()), ax::attr::Value).value_or(AxValue()).toString();
}

DocumentTextRange LiveEditorAccessibility::selection() const {
    const AxRange r = m_tree.attribute(m_tree.element(m_editor()), ax::attr::SelectedTextRange).value_or(AxValue()).toRange();
    return {r.location, r.length};
}

// Updates the selected text along with the range, cut from the current value. Both go straight to
// the tree, so `written` is not called again.
void LiveEditorAccessibility::select(DocumentTextRange range) {
    m_tree.set(m_editor(), ax::attr::SelectedTextRange, AxValue::range(range.location, range.length));
    m_tree.set(m_editor(), ax::attr::SelectedText, AxValue::string(text().mid(range.location, range.length)));
}

void LiveEditorAccessibility::replaceSelection(const QString& replacement) {
    const DocumentTextRange r = selection();
    QString t = text();
    t.replace(r.location, r.length, replacement);
    m_tree.set(m_editor(), ax::attr::Value, AxValue::string(t));
    // Comes after the new value is stored, because select reads the text; the cursor ends just
    // behind the replacement.
    select({r.location + replacement.size(), 0});
}

LiveEditorWorld::LiveEditorWorld(const QString& text, int64_t location, int64_t length) {
    host.hostComesForwardAfterWaits(0);
    host.openDocument(QStringLiteral("설교 원고"), QStringLiteral("file:///home/pastor/sermon.odt"), text, location, length);
    // Reacts to key down only, so a down and up pair pastes once.
    host.keys.onPost = [this](const KeyEvent& e) {
        if (hostPastes && e.keyDown && e.keyCode == key_codes::v && e.flags == modifier_flags::command)
            editor.replaceSelection(host.pasteboard.string().value_or(QString()));
    };
}

std::unique_ptr<ScrivelAutomation> inlineAutomation(FakeHost& host, Accessibility& accessibility) {
    ScrivelAutomationServices services{accessibility, host.trust, host.apps, host.pasteboard, host.keys, host.sleeper,
                                       [&host] { return host.isolated; }};
    services.offload = [](std::function<void()> read) -> Task<void> {
        read();
        co_return;
    };
    return std::make_unique<ScrivelAutomation>(std::move(services), host.profile);
}

// Built on first use and then kept, so later calls see the same operations and tokens.
ScrivelAutomation& LiveEditorWorld::automation() {
    if (!automationPtr) automationPtr = inlineAutomation(host, editor);
    return *automationPtr;
}

}  // namespace qm::test
