// Dragging on the template screen: the payload texts, the two drop handlers row by row, and
// real drag-enter and drop events carrying text on a folder row and a card.
#include "TemplateScreenWorld.h"
#include "app/ui/templates/TemplateDragHandle.h"
#include "app/ui/templates/TemplateDragPayload.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace qm {
namespace {

using namespace test;

const QString kA = QStringLiteral("00000000-0000-4000-8000-000000000001");
const QString kB = QStringLiteral("00000000-0000-4000-8000-000000000002");
const QString kC = QStringLiteral("00000000-0000-4000-8000-000000000003");

// Folders A, B, C; A holds templates 11, 12, 13 and B holds 21.
TemplateFolderList abc() {
    return {{tid(1), QStringLiteral("A"), {sample(QStringLiteral("가"), 11), sample(QStringLiteral("나"), 12), sample(QStringLiteral("다"), 13)}},
            {tid(2), QStringLiteral("B"), {sample(QStringLiteral("라"), 21)}},
            {tid(3), QStringLiteral("C"), {}}};
}

QStringList dropFolderNames(const AppModel& m) {
    QStringList out;
    for (const auto& f : m.folders()) out << f.name;
    return out;
}

QStringList templateNames(const AppModel& m, size_t folder) {
    QStringList out;
    for (const auto& t : m.folders()[folder].templates) out << t.name;
    return out;
}

TEST(TemplateDrop, PayloadsAreUpperCaseTexts) {
    EXPECT_EQ(TemplateDragPayload::folder(tid(1)), QStringLiteral("folder|") + kA.toUpper());
    EXPECT_EQ(TemplateDragPayload::templateItem(QUuid(QStringLiteral("0f2c0c2e-aaaa-4000-8000-00000000000b")), tid(12)),
              QStringLiteral("template|0F2C0C2E-AAAA-4000-8000-00000000000B|00000000-0000-4000-8000-000000000012"));
}

TEST(TemplateDrop, FolderRowDropsReadTheirPayloadStrictly) {
    const QString upperB = kB.toUpper();
    const struct {
        const char* name;
        std::optional<QString> payload;
        bool accepted;
        QStringList folders;
    } rows[] = {
        {"no text", std::nullopt, false, {"A", "B", "C"}},
        {"folder C onto A", QStringLiteral("folder|") + kC, true, {"C", "A", "B"}},
        {"an empty piece is dropped", QStringLiteral("folder||") + kC, true, {"C", "A", "B"}},
        {"lower-case id", QStringLiteral("folder|") + kC.toLower(), true, {"C", "A", "B"}},
        {"braces", QStringLiteral("folder|{") + kC + u'}', false, {"A", "B", "C"}},
        {"a space", QStringLiteral("folder| ") + kC, false, {"A", "B", "C"}},
        {"kind in another case", QStringLiteral("Folder|") + kC, false, {"A", "B", "C"}},
        {"an extra piece", QStringLiteral("folder|") + kC + u'|' + kB, false, {"A", "B", "C"}},
        {"a template with a missing piece", QStringLiteral("template|") + upperB, false, {"A", "B", "C"}},
        {"onto itself", QStringLiteral("folder|") + kA, true, {"A", "B", "C"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemplateScreenWorld w(abc());
        EXPECT_EQ(w.view->handleFolderDrop(row.payload, tid(1)), row.accepted);
        EXPECT_EQ(dropFolderNames(*w.model), row.folders);
    }
    TemplateScreenWorld w(abc());
    EXPECT_TRUE(w.view->handleFolderDrop(QStringLiteral("folder|") + kA, tid(3)));  // A onto C
    EXPECT_EQ(dropFolderNames(*w.model), (QStringList{"B", "A", "C"}));
    EXPECT_TRUE(w.view->handleFolderDrop(QStringLiteral("folder|") + kA, tid(3)));  // just above: no change
    EXPECT_EQ(dropFolderNames(*w.model), (QStringList{"B", "A", "C"}));
}

TEST(TemplateDrop, TemplatesMoveOnFolderRowsAndReorderOnlyOnCardsOfTheirFolder) {
    TemplateScreenWorld w(abc());
    const QString fromA13 = TemplateDragPayload::templateItem(tid(1), tid(13));
    // Onto its own folder's row: taken, nothing changes.
    EXPECT_TRUE(w.view->handleFolderDrop(fromA13, tid(1)));
    EXPECT_EQ(templateNames(*w.model, 0), (QStringList{"가", "나", "다"}));
    // Onto a card of another folder: refused.
    EXPECT_FALSE(w.view->handleTemplateDrop(fromA13, tid(21), tid(2)));
    // A folder payload on a card: refused.
    EXPECT_FALSE(w.view->handleTemplateDrop(QStringLiteral("folder|") + kA, tid(11), tid(1)));
    // Onto a card of its own folder that is not next to it, as listed in "전체 템플릿".
    w.view->selectSection(TemplateLibrarySection::all());
    EXPECT_TRUE(w.view->handleTemplateDrop(fromA13, tid(11), tid(1)));
    EXPECT_EQ(templateNames(*w.model, 0), (QStringList{"다", "가", "나"}));
    // Onto folder B's row: to the end of B.
    EXPECT_TRUE(w.view->handleFolderDrop(TemplateDragPayload::templateItem(tid(1), tid(11)), tid(2)));
    EXPECT_EQ(templateNames(*w.model, 1), (QStringList{"라", "가"}));
    // Busy: every drop refused.
    w.model->setIsBusy(true);
    EXPECT_FALSE(w.view->handleFolderDrop(QStringLiteral("folder|") + kC, tid(1)));
    EXPECT_FALSE(w.view->handleTemplateDrop(TemplateDragPayload::templateItem(tid(1), tid(12)), tid(13), tid(1)));
    EXPECT_EQ(dropFolderNames(*w.model), (QStringList{"A", "B", "C"}));
}

// What the platform delivers: a drag entering the target, then the drop, with text.
bool dragAndDrop(QWidget* target, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(TemplateDrop, RealDropEventsOnARowAndACardChangeTheOrder) {
    TemplateScreenWorld w(abc());
    w.view->selectSection(TemplateLibrarySection::folder(tid(1)));
    w.show();
    TemplateFolderRow* rowA = w.view->sidebar()->folderRow(tid(1));
    TemplateFolderRow* rowC = w.view->sidebar()->folderRow(tid(3));
    ASSERT_TRUE(rowA && rowC);
    // The handles carry exactly their payload.
    std::unique_ptr<QMimeData> carried(rowC->dragHandle()->makeMimeData());
    EXPECT_EQ(carried->text(), QStringLiteral("folder|") + kC);
    EXPECT_EQ(carried->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_TRUE(dragAndDrop(rowA, carried->text()));
    EXPECT_EQ(dropFolderNames(*w.model), (QStringList{"C", "A", "B"}));

    TemplateCard* card13 = w.view->cardList()->cardFor(tid(13));
    TemplateCard* card11 = w.view->cardList()->cardFor(tid(11));
    ASSERT_TRUE(card13 && card11);
    std::unique_ptr<QMimeData> fromCard(card13->dragHandle()->makeMimeData());
    EXPECT_EQ(fromCard->text(), QStringLiteral("template|") + kA + QStringLiteral("|00000000-0000-4000-8000-000000000013"));
    EXPECT_TRUE(dragAndDrop(card11, fromCard->text()));
    EXPECT_EQ(templateNames(*w.model, 1), (QStringList{"다", "가", "나"}));
    // Text from elsewhere is refused and changes nothing.
    EXPECT_FALSE(dragAndDrop(w.view->cardList()->cardFor(tid(11)), QStringLiteral("아무 글")));
    EXPECT_EQ(templateNames(*w.model, 1), (QStringList{"다", "가", "나"}));
}

}  // namespace
}  // namespace qm
