#pragma once
// The reader's root view over the held doubles of the model tests, shown offscreen.
#include "ReaderModelFixture.h"
#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineDisciplineView.h"
#include "platform/testing/FakeUrlOpener.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace doctrine::test {

// Lets posted events and zero-length timers run (the screens' tasks yield through them).
inline void settleEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <class T> T* childNamed(QWidget* root, const QString& text) {
    for (T* w : root->findChildren<T*>())
        if (w->text() == text) return w;
    return nullptr;
}

// Types each character as one key press (QTest's own typing takes ASCII only).
inline void typeText(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

inline QStringList visibleTexts(QWidget* root) {
    QStringList texts;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisibleTo(root) && !l->text().isEmpty()) texts << l->text();
    return texts;
}

class DoctrineViewFixture : public ReaderModelFixture {
protected:
    std::unique_ptr<DoctrineDisciplineView> makeView(std::optional<QString> notice = std::nullopt,
                                                     uint64_t generation = 0) {
        auto v = std::make_unique<DoctrineDisciplineView>(
            source, store, host, std::move(notice), generation, nullptr,
            DoctrineDisciplineViewSupport{clock, sleeper, urls, QUrl(officialEditionURL)});
        v->resize(1000, 700);
        return v;
    }
    std::shared_ptr<qm::FakeUrlOpener> urls = std::make_shared<qm::FakeUrlOpener>();
    // The publisher's page the caller passes in (a domain reserved for examples).
    const QString officialEditionURL = QStringLiteral("https://publisher.example/doctrine/2025/");
};

}  // namespace doctrine::test
