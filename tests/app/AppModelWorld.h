/*
 * Gives a test full control over what an application model sees at start-up: its defaults store,
 * support folder, pack, fonts, accessibility trust and clock. A test first sets fields, stores
 * values or writes support files, then calls start(), which assembles services from the state at
 * that moment and builds a model on them. Changes to the plain fields after that reach only models
 * started later. Models from one world share its defaults store and trust object. The services
 * carry a raw pointer to the defaults, so the world has to outlive its models.
 */
#pragma once
// A throw-away world for one application model: an in-memory (or given) defaults store,
// a temporary support folder and services that the test chooses.
#include "app/AppModel.h"
#include "platform/testing/FakeAccessibilityTrust.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace qm::test {

// A data-pack store that reports an installed pack.
class InstalledPackStore : public VantorPackStore {
public:
    explicit InstalledPackStore(QString root) : VantorPackStore(std::move(root), {}) {}
    // Returns a fixed summary without looking at the folder, so two calls compare equal and no
    // pack files are needed.
    std::optional<InstalledSummary> installedSummary() const override {
        return InstalledSummary{QStringLiteral("8F1C6A52-6B5E-4C2F-9B4E-0C6D2A1E7F11"), QStringLiteral("퀼미어 팩 1"),
                                QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC), 659, 123456};
    }
};

class AppModelWorld {
public:
    // The support path lies inside the temporary folder but is not created here;
    // writeSupportFile() makes it on first use.
    AppModelWorld() : m_ownDefaults(makeMemoryUserDefaults(QStringLiteral("app-model-test"))) {
        m_defaults = m_ownDefaults.get();
        support = m_dir.path() + QStringLiteral("/support");
    }
    // Borrows the caller's store, which must outlive this world. Two worlds given the same store
    // and folder can play a restart of the application.
    explicit AppModelWorld(UserDefaults& defaults, QString supportFolder) : support(std::move(supportFolder)), m_defaults(&defaults) {}

    UserDefaults& defaults() { return *m_defaults; }
    void store(const char* key, const PlistValue& value) { m_defaults->set(QLatin1String(key), value); }
    std::optional<PlistValue> stored(const char* key) const { return m_defaults->value(QLatin1String(key)); }

    // Just sets a flag that services() reads, so it has to be called before start().
    void installPack() { withPack = true; }
    void writeSupportFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(support);
        QFile f(support + QLatin1Char('/') + name);
        // A failed assertion leaves this helper but not the calling test, which continues with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readSupportFile(const QString& name) const {
        QFile f(support + QLatin1Char('/') + name);
        // A file that cannot be opened and an empty file both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    AppServices services() {
        AppServices s;
        s.defaults = m_defaults;
        s.supportDirectory = support;
        // The trust object is shared, so building services again also changes what earlier models
        // of this world see.
        trust->trusted = trusted;
        s.accessibilityTrust = trust;
        // Without the flag the store stays as AppServices sets it by default.
        if (withPack) s.vantorPackStore = std::make_shared<InstalledPackStore>(support + QStringLiteral("/VantorPacks"));
        s.fontCatalog = std::make_shared<ScrivelFontCatalog>(fonts);
        // A constant clock keeps time-dependent results the same from run to run.
        s.now = [] { return QDateTime::fromSecsSinceEpoch(1781600000, Qt::UTC); };
        return s;
    }
    std::unique_ptr<AppModel> start() { return std::make_unique<AppModel>(services()); }

    QString support;
    bool trusted = false;
    std::shared_ptr<FakeAccessibilityTrust> trust = std::make_shared<FakeAccessibilityTrust>();
    bool withPack = false;
    std::vector<ScrivelFontOption> fonts;

private:
    QTemporaryDir m_dir;
    // Stays null when the caller supplied the store; m_defaults is the pointer to use in both
    // cases.
    std::unique_ptr<UserDefaults> m_ownDefaults;
    UserDefaults* m_defaults = nullptr;
};

}  // namespace qm::test
