#pragma once
// The "보관함" tab: bookmarks, recently read units and the last position in each edition,
// each opening in the reader with one click.
#include "doctrine-core/DoctrineLastReadPosition.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QWidget>
#include <optional>

class QPushButton;
class QScrollArea;

namespace doctrine {

class LibraryScreen : public QWidget {
    Q_OBJECT
public:
    explicit LibraryScreen(DoctrineSharedModel model, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    void rebuild();
    QPushButton* libraryButton(const ContentUnitID& unit, const EditionID& edition,
                               const std::optional<DoctrineLastReadPosition>& lastRead, QWidget* parent);
    static qm::Task<void> openSaved(DoctrineSharedModel model, DoctrineLastReadPosition position);

    DoctrineSharedModel m_model;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
};

}  // namespace doctrine
