// The Hebrew preview on the real sermon screen: the passage comes from the sermon data with
// a data pack installed, and reads right to left when the user chose right alignment.
// With QM_SCREENSHOT_DIR set, the screen is also saved as a picture.
#include "app/ui/sermon/SermonAssistantView.h"
#include "sermon-assistant/SermonMaterialActions.h"
#include "sermon-data/SermonDataService.h"

#include "../../AppModelWorld.h"
#include "../EventWaits.h"
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Index v holds verse v + 1. The same strings are written into the data file and later looked for
// in the preview, vowel points and maqaf included, so editing a verse here changes both sides
// together.
const QStringList kGenesis = {
    QString::fromUtf8("בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ"),
    QString::fromUtf8("וְהָאָרֶץ הָיְתָה תֹהוּ וָבֹהוּ וְחֹשֶׁךְ עַל־פְּנֵי תְהוֹם וְרוּחַ אֱלֹהִים מְרַחֶפֶת עַל־פְּנֵי הַמָּיִם"),
    QString::fromUtf8("וַיֹּאמֶר אֱלֹהִים יְהִי אוֹר וַיְהִי־אוֹר"),
};

// Member order matters: the view refers to the model, and members are destroyed from last to
// first, so the view goes before the model and the model before the world and the temporary
// directory.
struct HebrewWorld {
    QTemporaryDir dir;
    test::AppModelWorld world;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SermonAssistantView> view;

    HebrewWorld(HebrewPreviewAlignment alignment) {
        // The generated Hebrew file with real text in Genesis 1:1-3.
        QFile source(QStringLiteral(QM_SERMON_GENERATED_FIXTURES "/SermonData/BibleHebrew.json"));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        // Qt's JSON objects and arrays are values, so each one taken out below is a separate copy.
        // A changed verse reaches root only because chapter, chapters, book and books are put back
        // in turn, innermost first.
        QJsonObject root = QJsonDocument::fromJson(source.readAll()).object();
        QJsonArray books = root["books"].toArray();
        QJsonObject genesis = books[0].toObject();
        QJsonObject chapters = genesis["chapters"].toObject();
        QJsonObject one = chapters["1"].toObject();
        for (int v = 0; v < kGenesis.size(); ++v) one[QString::number(v + 1)] = kGenesis[v];
        chapters["1"] = one;
        genesis["chapters"] = chapters;
        books[0] = genesis;
        root["books"] = books;
        QDir().mkpath(dir.path() + "/SermonData");
        QFile out(dir.path() + "/SermonData/BibleHebrew.json");
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
        // Closing flushes what QFile still buffers; the loader must find the whole file when it
        // reads it further down.
        out.close();

        world.installPack();
        AppServices services = world.services();
        // The service is replaced before the services are moved into AppModel, so the model is
        // built on the edited Hebrew text.
        services.sermonDataService = std::make_shared<SermonDataService>(
            ResourceBundle(QStringLiteral("hebrew"), {dir.path(), QStringLiteral(QM_RESOURCES_BUILD_DIR)}),
            std::make_shared<NoPackResources>());
        model = std::make_unique<AppModel>(std::move(services));
        model->setHebrewPreviewAlignment(alignment);
        waitFor(model->beginInitialSermonDataLoad());
        auto& actions = model->sermonActions();
        actions.selectBibleTranslation(BibleTranslation::hebrew);
        // The wait ends on any state other than Loading, a failed load included. That is why the
        // test goes on to check the translation and the text themselves.
        EXPECT_TRUE(test::waitUntil([&] { return !model->sermonLoadingState().is<SermonLoadingState::Loading>(); }, 30000))
            << "the Hebrew translation was still loading after 30 s";

        SermonScreenActions screen;
        // This shared_ptr has an empty owner: it points at the quick pick inside the model's
        // actions without owning or deleting it, so it is valid only while the model lives.
        screen.quickPick = std::shared_ptr<SermonQuickPick>(std::shared_ptr<void>(), &actions.quickPick());
        screen.previewSermonMaterial = [&actions](SermonMaterialKind k, std::optional<QUuid> id) {
            actions.previewSermonMaterial(k, id);
        };
        screen.isSermonMaterialReady = [&actions](SermonMaterialKind k) { return actions.isSermonMaterialReady(k); };
        screen.dismissSermonPreview = [&actions] { actions.dismissSermonPreview(); };
        view = std::make_unique<SermonAssistantView>(*model, screen);
        view->resize(1100, 820);
        view->show();
        // The preview call below passes just the material kind, so the reference has to be in the
        // model first.
        model->setBibleReferenceInput(QStringLiteral("창 1:1-3"));
        actions.previewSermonMaterial(SermonMaterialKind::bible);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// Where the first character of the passage is drawn, as a share of the text area's width.
double firstCharacterPosition(QPlainTextEdit* text) {
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::Start);
    const QRect r = text->cursorRect(cursor);
    // cursorRect is in viewport coordinates, so a centre at x = 900 in a viewport 1000 wide gives
    // 0.9, while text starting at the left edge gives a value near 0.
    return double(r.center().x()) / text->viewport()->width();
}

}  // namespace

TEST(HebrewPreview, RightAlignmentRunsThePassageRightToLeft) {
    HebrewWorld w(HebrewPreviewAlignment::right);
    EXPECT_EQ(w.model->bibleTranslation(), BibleTranslation::hebrew);
    auto* text = w.view->findChild<QPlainTextEdit*>(QStringLiteral("sermon.preview.text"));
    ASSERT_NE(text, nullptr) << w.model->status().toStdString();
    for (const QString& verse : kGenesis) EXPECT_TRUE(text->toPlainText().contains(verse)) << text->toPlainText().toStdString();
    EXPECT_EQ(text->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    // The first letter sits at the right edge, as a reader of Hebrew expects.
    EXPECT_GT(firstCharacterPosition(text), 0.6);

    // An unset variable reads as an empty string, and then no picture is written.
    if (const QString shots = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !shots.isEmpty())
        w.view->grab().save(shots + "/sermon-hebrew-preview.png");
}
