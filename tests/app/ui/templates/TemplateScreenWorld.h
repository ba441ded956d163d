/*
 * Builds a fixture in which tests drive the template view and read back its model. Stored data is
 * written first, the model is built over it, and the view is built last over the model. One
 * scripted dialogs object is shared by the services, the view and the test, so panel answers
 * queued by a test reach the code that asks for them. Numbered identifiers and a fixed date keep
 * the sample data the same on each run.
 */
#pragma once
// The template screen over a throw-away model: a library file written from the given folders,
// the usage record in the model's in-memory defaults (or a stored value read at start) and
// scripted file panels.
#include "../../AppModelWorld.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/templates/TemplateCard.h"
#include "app/ui/templates/TemplateCardList.h"
#include "app/ui/templates/TemplateFolderSidebar.h"
#include "app/ui/templates/TemplateLibraryView.h"
#include "app/ui/templates/TemplateTextAlert.h"
#include "platform/testing/ScriptedDialogs.h"
#include "templates/LibraryUsageStore.h"
#include "templates/TemplateLibraryStore.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qm::test {

inline QUuid tid(int n) {
    // Pads n with zeros to twelve decimal digits, so 101 ends the identifier in 000000000101.
    return QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}
inline QString usageID(int n) { return tid(n).toString(QUuid::WithoutBraces).toLower(); }

inline SavedTemplate sample(const QString& name, int n, std::optional<QString> text = QStringLiteral("본문")) {
    const QString body = text.value_or(QString());
    // Missing and empty text give the same result: the fixed description is used, but the body
    // itself stays empty.
    return {tid(n), name, body.isEmpty() ? QStringLiteral("LibreOffice Writer 서식 / 표 / 이미지 템플릿") : body, body, {}, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30), QTimeZone::utc())};
}

inline TemplateFolderList seedFolders() {
    return {{tid(1), QStringLiteral("기도"), {sample(QStringLiteral("주보"), 101)}},
            {tid(2), QStringLiteral("기도 (2)"), {sample(QStringLiteral("광고"), 201)}},
            {tid(3), QStringLiteral("찬양"), {sample(QStringLiteral("입례"), 301)}}};
}

// Turns the event loop until `done` or two seconds.
inline bool templateWaitUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more after the loop, so a condition met in the last pass still counts; `done` must
    // therefore bear repeated calls.
    return done();
}

struct TemplateScreenWorld {
    // Members are destroyed in reverse order, so the view goes before the model it was built on.
    AppModelWorld world;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<TemplateLibraryView> view;

    explicit TemplateScreenWorld(std::optional<TemplateFolderList> folders = std::nullopt,
                                 std::optional<PlistValue> storedUsage = std::nullopt) {
        // Only a missing argument brings in the seed folders; an empty list is saved as an empty
        // library.
        TemplateLibraryStore(world.support).save(folders.value_or(seedFolders()));
        if (storedUsage) world.store(LibraryUsageStore::key, *storedUsage);
        AppServices s = world.services();
        s.dialogs = dialogs;
        model = std::make_unique<AppModel>(s);
        view = std::make_unique<TemplateLibraryView>(*model, usage(), dialogs);
        view->resize(1000, 700);
    }
    LibraryUsageStore& usage() const { return *model->services().libraryUsageStore; }
    QUuid folderID(size_t index) const { return model->folders().at(index).id; }
    QStringList names() const {
        QStringList out;
        for (const auto& r : view->visibleResults()) out << r.savedTemplate->name;
        return out;
    }
    void show() {
        view->show();
        QApplication::setActiveWindow(view.get());
        view->activateWindow();
        // The result is dropped, so a view that stays hidden does not fail here.
        templateWaitUntil([&] { return view->isVisible(); });
        QApplication::processEvents();
    }
};

}  // namespace qm::test
