// The header verse as drawn and edited: the shown text, the migration on construction, the
// editor's apply, restore and close, its translation picker and size stepper, and the
// clamped line spacing.
#include "HeaderWorld.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/shell/header/HeaderBibleBodyText.h"
#include "app/ui/shell/header/HeaderBibleInlineEditor.h"
#include "app/ui/shell/header/HeaderBibleMetadataText.h"
#include "church-calendar/HeaderBibleLayoutPreference.h"
#include <gtest/gtest.h>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

using namespace qm;
using namespace qm::test;

namespace {

const QString reference = u(u8"데살로니가전서 5:16-18");
const QString krv = u(u8"개역한글");
const QString original = u(u8"항상 기뻐하라\n쉬지 말고 기도하라\n범사에 감사하라");

struct Verse {
    HeaderWorld w;
    QWidget host;
    HeaderBibleBodyText* body = nullptr;
    void make(double size = 15) { body = new HeaderBibleBodyText(original, size, reference, krv, *w.model, &host); }
    QString stored() const { return w.model->defaults().stringValue(body->key()).value_or(QStringLiteral("<none>")); }
};

}  // namespace

TEST(HeaderVerse, ShownTextAndMigration) {
    Verse v;
    // An override from the older key form is copied once to the new key, the old entry kept.
    const QString legacy = HeaderBibleLayoutPreference::legacyKey(reference, krv, original);
    v.w.model->defaults().set(legacy, PlistValue(u(u8"항상 기뻐하라 쉬지 말고\n기도하라")));
    v.make();
    EXPECT_EQ(v.body->shownText(), u(u8"항상 기뻐하라 쉬지 말고\n기도하라"));
    EXPECT_EQ(v.stored(), u(u8"항상 기뻐하라 쉬지 말고\n기도하라"));
    EXPECT_TRUE(v.w.model->defaults().contains(legacy));
    EXPECT_EQ(v.body->accessibleName(), u(u8"말씀 본문: 항상 기뻐하라 쉬지 말고\n기도하라"));
    EXPECT_EQ(v.body->objectName(), QStringLiteral("scrivel.header.editableBody"));
    // A blank override shows the original.
    v.w.model->defaults().set(v.body->key(), PlistValue(QStringLiteral(" \n ")));
    EXPECT_EQ(v.body->shownText(), original);
}

TEST(HeaderVerse, EditorAppliesRestoresAndCloses) {
    Verse v;
    v.make();
    v.host.show();
    v.body->openEditor();
    HeaderBibleInlineEditor* editor = v.body->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->size(), QSize(500, 560));
    EXPECT_EQ(editor->draftEditor()->toPlainText(), original);

    // A blank draft cannot be applied.
    editor->draftEditor()->setPlainText(QStringLiteral("  \n "));
    EXPECT_FALSE(editor->applyButton()->isEnabled());
    // Restoring changes the draft only; closing stores nothing.
    editor->draftEditor()->setPlainText(u(u8"항상\n기뻐하라"));
    editor->restoreButton()->click();
    EXPECT_EQ(editor->draftEditor()->toPlainText(), original);
    editor->draftEditor()->setPlainText(u(u8"다른 줄"));
    editor->closeButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(v.stored(), QStringLiteral("<none>"));

    // Applied as it is, white space included; the original stores "".
    struct Row {
        QString draft, stored, shown;
    };
    for (const Row& r : {Row{u(u8"  항상 기뻐하라\n쉬지 말고 기도하라 범사에 감사하라\n"), u(u8"  항상 기뻐하라\n쉬지 말고 기도하라 범사에 감사하라\n"),
                             u(u8"  항상 기뻐하라\n쉬지 말고 기도하라 범사에 감사하라\n")},
                         Row{original, QString(), original}}) {
        v.body->openEditor();
        ASSERT_TRUE(v.body->editor());
        v.body->editor()->draftEditor()->setPlainText(r.draft);
        v.body->editor()->applyButton()->click();
        QApplication::processEvents();
        EXPECT_EQ(v.stored(), r.stored);
        EXPECT_EQ(v.body->shownText(), r.shown);
        EXPECT_FALSE(v.body->editor());
    }
}

TEST(HeaderVerse, TheAccessibilityActionOpensTheEditor) {
    Verse v;
    v.make();
    v.host.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(v.body);
    ASSERT_TRUE(iface && iface->actionInterface());
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(u(u8"줄바꿈 편집")));
    iface->actionInterface()->doAction(u(u8"줄바꿈 편집"));
    EXPECT_TRUE(v.body->editor());
    v.body->editor()->close();
}

TEST(HeaderVerse, TranslationsOfferedAndTheSizeStepper) {
    for (const bool pack : {false, true}) {
        SCOPED_TRACE(pack);
        Verse v;
        if (pack) v.w.installPack();
        v.make();
        v.host.show();
        v.body->openEditor();
        QComboBox* translations = v.body->editor()->translationPicker();
        EXPECT_EQ(translations->count(), pack ? 13 : 1);
        EXPECT_EQ(translations->itemText(0), pack ? u(u8"개역개정") : krv);
        // The stepper stores through the size preference and the model takes what was stored.
        QSpinBox* size = v.body->editor()->textSize();
        EXPECT_EQ(size->minimum(), 13);
        EXPECT_EQ(size->maximum(), 24);
        size->setValue(20);
        EXPECT_EQ(v.w.model->headerBibleTextSize(), 20);
        EXPECT_EQ(v.w.model->defaults().realValue(QStringLiteral("headerBibleTextSize")), 20);
        EXPECT_EQ(v.w.model->defaults().boolValue(QStringLiteral("headerBibleTextSize.default15Migrated")), true);
        EXPECT_EQ(v.body->editor()->fontPicker()->objectName(), QStringLiteral("scrivel.header.inlineFont"));
        v.body->editor()->close();
    }
}

TEST(HeaderVerse, DrawnSpacingAndSizes) {
    struct Row {
        double stored, drawn;
    };
    for (const Row& r : {Row{20, 12}, Row{-2, 0}, Row{5, 5}}) {
        Verse v;
        v.w.model->defaults().set(QStringLiteral("headerBible.lineSpacing"), r.stored);
        v.make();
        EXPECT_EQ(v.body->lineSpacing(), r.drawn) << r.stored;
    }
    Verse v;
    v.make(40);
    EXPECT_EQ(v.body->pointSize(), 36);
    // Caption sizes read through their clamps; the top spacing too.
    v.w.model->defaults().set(QStringLiteral("headerBibleReferenceTextSize"), 9.5);
    v.w.model->defaults().set(QStringLiteral("headerBible.metadataSpacing"), 30);
    HeaderBibleMetadataText caption(u(u8"오늘의 말씀"), reference, krv, v.w.model->defaults());
    EXPECT_EQ(caption.topSpacing(), 16);
    ASSERT_TRUE(caption.referenceLabel());
    EXPECT_EQ(QFontInfo(caption.referenceLabel()->font()).pixelSize(), 10);
    // An empty reference is left out of the caption.
    HeaderBibleMetadataText bare(u(u8"오늘의 말씀"), QString(), std::nullopt, v.w.model->defaults());
    EXPECT_FALSE(bare.referenceLabel());
    EXPECT_FALSE(bare.translationLabel());
}
