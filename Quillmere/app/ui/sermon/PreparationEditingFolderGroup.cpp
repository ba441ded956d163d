/*
 * Lays out a caption, a divider and one chip per editing-tool folder, each tagged with its
 * folder's ID. A click emits folderChosen with that ID and changes no other chip. The owner
 * answers through setSelectedFolderID(), which compares the tags and restyles the whole group.
 */
#include "app/ui/sermon/PreparationEditingFolderGroup.h"
#include "app/ui/components/QMPressableToggle.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

PreparationEditingFolderGroup::PreparationEditingFolderGroup(const std::vector<EditingToolFolder>& folders, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sermon.editingFolders"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 10, 0, 0);
    v->setSpacing(5);
    auto* caption = new QMLabel(QStringLiteral("수정도구"), TextStyle::subheadline, QMLabel::Tone::secondary);
    caption->setFont(QMDesign::font(TextStyle::subheadline, QFont::DemiBold));
    caption->setContentsMargins(10, 0, 10, 0);
    caption->setAccessibleName(QStringLiteral("수정도구"));
    v->addWidget(caption);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setContentsMargins(10, 0, 10, 0);
    v->addWidget(line);
    auto* chips = new QVBoxLayout;
    chips->setContentsMargins(0, 2, 0, 0);
    chips->setSpacing(4);
    for (const auto& folder : folders) {
        auto* chip = new QPushButton;
        pressActsAsClick(chip);  // before anything publishes the button
        chip->setIcon(symbol(folder.icon, palette().color(QPalette::WindowText)));
        chip->setText(folder.name);
        // The ID is written in upper case without braces, so the object name has one fixed
        // spelling per folder.
        identify(chip, QStringLiteral("sermon.editingFolder.") + folder.id.toString(QUuid::WithoutBraces).toUpper(),
                 folder.name);
        chip->setFlat(true);
        // A checkable button flips its own checked state before clicked is emitted. The owner
        // therefore has to call setSelectedFolderID() after a click, even if the selection stays
        // as it was, to bring state and tint back together.
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setProperty("folderID", folder.id);
        const QUuid id = folder.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { Q_EMIT folderChosen(id); });
        chips->addWidget(chip);
    }
    // Attaching the inner layout makes the chips children of this widget. It must come before the
    // call below, which finds them through findChildren().
    v->addLayout(chips);
    setSelectedFolderID(std::nullopt);
}

// No ID, or one that belongs to no chip, leaves the group without a selection. Any QPushButton
// added under this widget would be restyled here too.
void PreparationEditingFolderGroup::setSelectedFolderID(const std::optional<QUuid>& id) {
    // HexArgb writes the alpha into the colour name; the plain form would drop it and give a solid
    // accent background.
    const QString tint = withAlpha(accent(palette()), 0.16).name(QColor::HexArgb);
    for (auto* chip : findChildren<QPushButton*>()) {
        const bool on = id && chip->property("folderID").toUuid() == *id;
        chip->setChecked(on);
        chip->setAccessibleDescription(on ? QStringLiteral("선택됨") : QString());
        chip->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:10px;border:none;border-radius:7px;background:%1;}")
                                .arg(on ? tint : QStringLiteral("transparent")));
    }
}

}  // namespace qm
