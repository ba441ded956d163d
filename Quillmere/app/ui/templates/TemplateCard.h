#pragma once
// One template card: the paste button (icon, name, up to four lines of preview, folder), the
// favourite star, the drag handle and the menu. A card is rebound to another row as the list
// scrolls; it keeps a copy of its template, so a click pastes what was shown.
#include "app/ui/components/QMCard.h"
#include "templates/SavedTemplate.h"
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace qm {

class TemplateDragHandle;

struct TemplateCardActions {
    std::function<void(const SavedTemplate&)> paste;
    std::function<void(const QUuid& templateID)> toggleFavorite;
    // Fills the card's menu as it opens (its entries depend on the library at that moment).
    std::function<void(QMenu*, const SavedTemplate&, const QUuid& folderID)> populateMenu;
    std::function<bool(const std::optional<QString>& text, const QUuid& templateID, const QUuid& folderID)> drop;
    // A button of the card took keyboard focus.
    std::function<void(const QUuid& templateID)> focused;
};

class TemplateCard : public QMCard {
    Q_OBJECT
public:
    TemplateCard(TemplateCardActions actions, QWidget* parent = nullptr);
    void bind(const SavedTemplate& savedTemplate, const QUuid& folderID, const QString& folderName, bool favorite, bool busy);
    const SavedTemplate& boundTemplate() const { return m_template; }
    QUuid folderID() const { return m_folderID; }

    QPushButton* pasteButton() const { return m_paste; }
    QToolButton* favoriteButton() const { return m_favorite; }
    QToolButton* menuButton() const { return m_menuButton; }
    TemplateDragHandle* dragHandle() const { return m_handle; }
    QMenu* menu() const { return m_menu; }
    QString iconName() const { return m_iconName; }

    // Whether the template has anything to paste (a single space counts).
    static bool hasContent(const SavedTemplate& t) { return !t.text.isEmpty() || !t.pasteboardItems.empty(); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TemplateCardActions m_actions;
    SavedTemplate m_template;
    QUuid m_folderID;
    QString m_iconName;
    QPushButton* m_paste;
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_preview;
    QLabel* m_folder;
    QToolButton* m_favorite;
    TemplateDragHandle* m_handle;
    QToolButton* m_menuButton;
    QMenu* m_menu;
};

}  // namespace qm
