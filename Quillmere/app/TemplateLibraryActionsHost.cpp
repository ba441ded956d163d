// The template library's road to the host: a selection captured as a new template, a
// template pasted at the host's cursor, a template copied to the clipboard. One operation at a
// time (a second request while busy is dropped); every outcome is the status line.
#include "app/TemplateLibraryActions.h"

#include "app/AppModel.h"

#include "host-automation/HostName.h"

#include "app/ScrivelLocalEditingHost.h"
#include "foundation/Text.h"
#include "host-automation/AutomationError.h"
#include "host-automation/ScrivelPlainTextInsertion.h"
#include "host-automation/ScrivelSelectionCapture.h"

namespace qm {

namespace {

// Built at each use instead of kept as a constant, so the text carries the host name that
// hostName() gives at that moment.
QString noHostConnection() { return QStringLiteral("%1 연결을 사용할 수 없습니다.").arg(hostName()); }

// Either part is enough: a captured picture or table may have pasteboard items and no text.
bool templateHasContent(const SavedTemplate& t) { return !t.text.isEmpty() || !t.pasteboardItems.empty(); }

}  // namespace

// Name and id are taken by value because the coroutine is suspended while the host is read, and
// references to the caller's objects could be gone by then.
Task<void> TemplateLibraryActions::saveTemplate(QString name, QUuid folderID) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(name);
    const auto hasFolder = [this](const QUuid& id) {
        for (const TemplateFolder& f : m_model.folders())
            if (f.id == id) return true;
        return false;
    };
    if (trimmed.isEmpty() || !hasFolder(folderID)) {
        m_model.setStatus(QStringLiteral("템플릿 이름을 입력해 주세요."));
        co_return;
    }
    // Set and tested without a suspension in between, so two requests cannot both pass. The input
    // checks above come first and report even while another operation runs.
    if (m_model.isBusy()) co_return;
    m_model.setIsBusy(true);
    m_model.operationCancelled = false;
    // The local token goes to the capture and is checked after it. Its copy in activeAIRequest
    // gives code outside this coroutine something to cancel.
    const CancellationToken job;
    m_model.activeAIRequest = std::make_shared<CancellationToken>(job);

    std::optional<CaptureResult> captured;
    std::exception_ptr error;
    try {
        // A missing host takes the same path as a failed capture, so one place below reports both
        // and the busy state is still released.
        if (!m_model.services().hostAutomation) throw AutomationFailure(AutomationError::noScrivel, noHostConnection());
        captured = co_await captureSelectionImplementation(*m_model.services().hostAutomation, true, true, true, std::nullopt,
                                                           std::nullopt, job);
        // Nothing will be written back over this selection.
        if (captured->currentSelectionToken)
            m_model.services().hostAutomation->currentSelectionReceipts.erase(*captured->currentSelectionToken);
        // A cancel may arrive when the capture has already finished. Throwing here keeps its
        // result from being stored as a template.
        if (job.isCancelled() || m_model.operationCancelled) throw OperationCancelled();
    } catch (...) {
        error = std::current_exception();
    }

    if (error) {
        m_model.setStatus(ScrivelLocalEditingHost::messageOf(error));
    } else {
        // The library may have changed while the host was read: the folder as it is now.
        std::optional<size_t> index;
        // An index found before the capture could point at another folder by now, so the folder is
        // looked up again by its id.
        for (size_t i = 0; i < m_model.folders().size(); ++i)
            if (m_model.folders()[i].id == folderID) index = i;
        if (!index) {
            m_model.setStatus(QStringLiteral("저장할 폴더가 바뀌었습니다. 폴더를 선택해 다시 저장해 주세요."));
        } else {
            SavedTemplate made;
            // The id and the name are chosen after the wait, so they are unique in the library as
            // it stands now, not as it was when the request came.
            made.id = newTemplateLibraryID();
            made.name = uniqueTemplateName(trimmed, *index, std::nullopt);
            // Only the preview is trimmed; the text is stored as captured, so that a paste gives
            // back the same spaces and line ends. For "  Hello\n" the preview is "Hello". A
            // selection without visible text gets a general label instead.
            const QString preview = text::trimmedWhitespaceAndNewlines(captured->text);
            made.preview = preview.isEmpty() ? QStringLiteral("%1 서식 / 표 / 이미지 템플릿").arg(hostName()) : preview;
            made.text = captured->text;
            // A capture without items is stored as an empty list, which pasteTemplateContent later
            // reads as plain text only.
            made.pasteboardItems = captured->pasteboardItems.value_or(std::vector<StoredPasteboardItem>{});
            made.createdAt = m_model.services().now();
            const QString message = QStringLiteral("✅ ") + made.name + QStringLiteral("에 선택 영역과 서식을 저장했습니다.");
            TemplateFolderList changed = m_model.folders();
            changed[*index].templates.push_back(std::move(made));
            m_model.setFolders(changed);
            // Puts the old library back and replaces the success message with its own when the
            // save fails, so the result needs no check here.
            persistTemplates(message);
        }
    }
    m_model.activeAIRequest.reset();
    m_model.setIsBusy(false);
}

// The template is a copy of its own, so editing or deleting it in the library during the paste
// does not alter what is pasted.
Task<void> TemplateLibraryActions::pasteTemplateContent(SavedTemplate savedTemplate) {
    if (!templateHasContent(savedTemplate)) {
        m_model.setStatus(QStringLiteral("이 템플릿에는 붙일 내용이 없습니다."));
        co_return;
    }
    if (m_model.isBusy()) co_return;
    m_model.setIsBusy(true);
    m_model.operationCancelled = false;
    m_model.setStatus(savedTemplate.name + QStringLiteral(" 내용 붙이는 중…"));
    const CancellationToken job;
    m_model.activeAIRequest = std::make_shared<CancellationToken>(job);

    QString message;
    bool confirmed = false;
    std::exception_ptr error;
    try {
        if (!m_model.services().hostAutomation) throw AutomationFailure(AutomationError::noScrivel, noHostConnection());
        // No items: the host receives the plain text.
        std::optional<std::vector<StoredPasteboardItem>> items;
        if (!savedTemplate.pasteboardItems.empty()) items = savedTemplate.pasteboardItems;
        const ScrivelWriteResult result =
            co_await applyThrowing(*m_model.services().hostAutomation, savedTemplate.text, std::move(items), job);
        message = result.message;
        // Any other state still shows the host's message but does not count as a use of the
        // template.
        confirmed = result.state == ScrivelWriteState::confirmed;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) message = ScrivelLocalEditingHost::messageOf(error);
    m_model.setStatus(savedTemplate.name + QStringLiteral(" · ") + message);
    // The usage store is optional. Its key is the id in lower case without braces, which differs
    // from the upper-case form of settings::uuidText; another form would count as another key.
    if (confirmed && m_model.services().libraryUsageStore)
        m_model.services().libraryUsageStore->markUsed(savedTemplate.id.toString(QUuid::WithoutBraces).toLower(),
                                                       LibraryUsageStore::CollectionKind::templates);
    m_model.activeAIRequest.reset();
    m_model.setIsBusy(false);
}

// Runs from start to end without suspending, so it needs no cancellation token. Busy is tested
// first here, so while another operation runs even an empty template gives no message.
void TemplateLibraryActions::copyTemplateContent(const SavedTemplate& savedTemplate) {
    if (m_model.isBusy()) return;
    if (!templateHasContent(savedTemplate)) {
        m_model.setStatus(QStringLiteral("이 템플릿에는 복사할 내용이 없습니다."));
        return;
    }
    m_model.setIsBusy(true);
    m_model.operationCancelled = false;
    const TemplateClipboardWriter& writer = m_model.services().templateClipboardWriter;
    // Without a writer nothing was touched: the user's clipboard is as it was.
    const TemplateClipboardWriter::Result result = writer.writeValue
                                                       ? writer(savedTemplate.text, savedTemplate.pasteboardItems)
                                                       : TemplateClipboardWriter::Result::failed(true);
    // There are three outcomes: copied; failed with the old clipboard still there; failed with the
    // clipboard in doubt, where the user is asked to look at it.
    if (result.copied)
        m_model.setStatus(savedTemplate.name + QStringLiteral(" 내용을 복사했습니다. %1에서 직접 붙여넣어 주세요.").arg(hostName()));
    else if (result.previousClipboardRestored)
        m_model.setStatus(savedTemplate.name + QStringLiteral(" 내용을 클립보드에 준비하지 못했습니다. 기존 클립보드는 보존했습니다."));
    else
        m_model.setStatus(savedTemplate.name + QStringLiteral(" 내용을 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));
    m_model.activeAIRequest.reset();
    m_model.setIsBusy(false);
}

}  // namespace qm
