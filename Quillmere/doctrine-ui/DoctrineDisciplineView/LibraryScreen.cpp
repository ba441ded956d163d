/*
 * Shows the user's saved places as one scrolling list: bookmarks, recently read units and the last
 * position in each edition. The constructor builds the list, and each model signal it connects
 * builds it again from scratch, so the rows keep no state to bring up to date. A click starts a
 * task on the shared model: rows of the first two sections open the unit, while last-position rows
 * go through openSaved to return to the stored place. Removing a bookmark only tells the model.
 */
#include "doctrine-ui/DoctrineDisciplineView/LibraryScreen.h"

#include "doctrine-ui/DoctrineDisciplineModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace doctrine {

LibraryScreen::LibraryScreen(DoctrineSharedModel model, QWidget* parent) : QWidget(parent), m_model(std::move(model)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAccessibleName(QStringLiteral("보관함"));
    layout->addWidget(m_scroll);
    // The screen is the context object, so its end also ends these connections, though the shared
    // model may live on.
    for (auto signal : {&DoctrineDisciplineModel::libraryChanged, &DoctrineDisciplineModel::libraryTitlesChanged,
                        &DoctrineDisciplineModel::editionsChanged})
        connect(m_model.get(), signal, this, &LibraryScreen::rebuild);
    // Needs m_scroll, whose scroll bar rebuild reads first.
    rebuild();
}

QPushButton* LibraryScreen::libraryButton(const ContentUnitID& unit, const EditionID& edition,
                                          const std::optional<DoctrineLastReadPosition>& lastRead, QWidget* parent) {
    const auto& titles = m_model->libraryTitles();
    const auto title = titles.find(unit);
    // A unit whose title is not in the map still gets a usable button under a general text. The
    // edition name below falls back in the same way.
    const QString titleText = title != titles.end() ? title->second : QStringLiteral("저장한 원문 열기");
    QString editionText = QStringLiteral("판본 확인 필요");
    for (const auto& e : m_model->editions())
        if (e.id == edition) {
            editionText = e.displayName;
            break;
        }
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button's own text is empty, as the labels inside it show the words, so a screen reader
    // needs this name.
    button->setAccessibleName(titleText + QStringLiteral(", ") + editionText);
    auto* stack = new QVBoxLayout(button);
    stack->setContentsMargins(4, 4, 4, 4);
    auto* titleLabel = doctrineLabel(titleText, button);
    auto* editionLabel = doctrineLabel(editionText, button, DoctrineViewTextStyle::caption);
    doctrineSetSecondary(editionLabel);
    for (QLabel* l : {titleLabel, editionLabel}) {
        // Without this the labels would take the mouse events themselves; now a press on the text
        // reaches the button.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(l);
    }
    // QPushButton sizes itself by its own text and icon, not by a layout placed inside it, so the
    // two lines need their height set here.
    button->setMinimumHeight(stack->sizeHint().height());
    if (lastRead) {
        // Copied, because lastRead refers to the caller's argument, which is gone by the time of a
        // click.
        const DoctrineLastReadPosition position = *lastRead;
        connect(button, &QPushButton::clicked, this, [this, position] { openSaved(m_model, position); });
    } else {
        connect(button, &QPushButton::clicked, this, [this, unit] {
            // The model and unit are passed as parameters, which are kept in the coroutine's
            // frame. Captures would live in the lambda object, which ends with this statement
            // while the task may still be waiting.
            [](DoctrineSharedModel m, ContentUnitID u) -> qm::Task<void> {
                auto opening = m->open(std::move(u), std::nullopt);
                co_await opening;
            }(m_model, unit);
        });
    }
    return button;
}

qm::Task<void> LibraryScreen::openSaved(DoctrineSharedModel model, DoctrineLastReadPosition position) {
    // Comes before the open, so that a reading position still pending is handed over while the
    // reader is at its old place.
    model->persistPendingReaderPosition();
    // Copied out first, as position itself is moved into the call below.
    ContentUnitID unit = position.unitID;
    auto opening = model->openAt(std::move(unit), std::nullopt, std::optional(std::move(position)));
    co_await opening;
}

void LibraryScreen::rebuild() {
    // Read before the old content is taken out, since that changes the bar's range.
    const int scroll = m_scroll->verticalScrollBar()->value();
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(10, 10, 10, 10);
    list->setSpacing(6);
    const auto& library = m_model->library();
    auto section = [&](const QString& title) {
        auto* header = doctrineLabel(title, content, DoctrineViewTextStyle::headline);
        list->addSpacing(4);
        list->addWidget(header);
    };
    auto placeholder = [&](const QString& text) {
        auto* label = doctrineLabel(text, content);
        doctrineSetSecondary(label);
        list->addWidget(label);
    };

    section(QStringLiteral("즐겨찾기"));
    if (library.bookmarks.empty()) placeholder(QStringLiteral("저장한 항목이 없습니다."));
    for (const auto& bookmark : library.bookmarks) {
        auto* row = new QHBoxLayout;
        row->addWidget(libraryButton(bookmark.unitID, bookmark.editionID, std::nullopt, content), 1);
        auto* remove = new QPushButton(QStringLiteral("제거"), content);
        // The handler keeps its own copy of the id: the bookmark belongs to the library, which the
        // removal changes, and the button outlives this loop.
        const BookmarkID id = bookmark.id;
        connect(remove, &QPushButton::clicked, this, [this, id] { m_model->removeBookmark(id); });
        row->addWidget(remove, 0, Qt::AlignVCenter);
        list->addLayout(row);
    }

    section(QStringLiteral("최근 읽은 위치"));
    if (library.recent.empty()) placeholder(QStringLiteral("최근 읽은 항목이 없습니다."));
    for (const auto& item : library.recent) list->addWidget(libraryButton(item.id, item.editionID, std::nullopt, content));

    section(QStringLiteral("판본별 마지막 위치"));
    // Walks the model's editions, so rows follow their order, and a position saved for an edition
    // not among them gets no row. An edition without a position is skipped.
    for (const auto& edition : m_model->editions()) {
        const auto position = library.lastReadByEdition.find(edition.id);
        if (position == library.lastReadByEdition.end()) continue;
        list->addWidget(libraryButton(position->second.unitID, edition.id, position->second, content));
    }
    list->addStretch(1);

    // A button of the old list may be mid-click: let it finish before the list goes.
    if (QWidget* old = m_scroll->takeWidget()) {
        // takeWidget hands ownership back to this function; left in place, the old content would
        // be deleted at once by setWidget.
        old->hide();
        old->deleteLater();
    }
    m_content = content;
    m_scroll->setWidget(content);
    // The bar limits the value to its range: 300 against a maximum of 120 becomes 120, so a
    // shortened list shows its end.
    m_scroll->verticalScrollBar()->setValue(scroll);
}

}  // namespace doctrine
