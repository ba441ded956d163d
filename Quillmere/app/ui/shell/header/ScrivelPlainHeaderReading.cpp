/*
 * Shows the model's header verse in a slot and redraws when its loading state, content or text
 * size changes. Each redraw builds a snapshot and lets ScrivelTopReadingCompactView::show() keep
 * the present view or put a new one in its place.
 */
#include "app/ui/shell/header/ScrivelPlainHeaderReading.h"

#include "app/AppModel.h"
#include "app/ui/shell/header/HeaderBibleTopReadingSnapshotFactory.h"
#include "app/ui/shell/header/ScrivelTopReadingCompactView.h"
#include <QVBoxLayout>

namespace qm {

ScrivelPlainHeaderReading::ScrivelPlainHeaderReading(const WindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(*context.model), m_retry(context.actions.refreshHeaderBibleVerseTranslation) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_slot = new QVBoxLayout(this);
    m_slot->setContentsMargins(0, 0, 0, 0);
    for (auto signal : {&AppModel::headerBibleLoadingStateChanged, &AppModel::headerBibleResolvedContentChanged,
                        &AppModel::headerBibleTextSizeChanged})
        connect(&m_model, signal, this, &ScrivelPlainHeaderReading::redraw);
    redraw();
}

void ScrivelPlainHeaderReading::redraw() {
    // The answer must be stored: show() may have scheduled the old view for deletion, and the next
    // redraw passes m_view back in as the current one.
    m_view = ScrivelTopReadingCompactView::show(
        m_view,
        HeaderBibleTopReadingSnapshotFactory::make(m_model.headerBibleLoadingState(), m_model.headerBibleResolvedContent(),
                                                   m_model.headerBibleTextSize()),
        m_retry, m_model, m_slot, this);
}

}  // namespace qm
