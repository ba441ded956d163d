// A preview run keeps everything the model writes in its own domain and folder, and
// cleaning the preview leaves nothing behind.
#include "AppModelWorld.h"
#include "platform/AppRuntime.h"
#include <QDirIterator>

namespace qm {
namespace {

// This test runs a model on a preview runtime whose home, settings, data and temporary folders all
// lie in one temporary directory, then looks at the files that appear there. filesBelow() lists
// them twice: after the model has written, to check where each one lies, and after cleanPreview(),
// when none may be left. It counts hidden files but not folders.
QStringList filesBelow(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    return out;
}

TEST(AppModelPreviewRun, TouchesNothingOutsideItsDomainAndFolder) {
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("TMPDIR"), home.path() + QStringLiteral("/tmp"));
    // QTemporaryDir creates only the home folder itself, so the folder named by TMPDIR has to be
    // made here.
    QDir().mkpath(home.path() + QStringLiteral("/tmp"));
    AppRuntime runtime({QStringLiteral("quillmere"), QStringLiteral("--preview")}, env);
    // Stops the test before anything is written if the run is not isolated.
    ASSERT_TRUE(runtime.isIsolated());

    {
        // The world uses the runtime's own store and folder, so the model writes where a real
        // preview would. The block ends both before the files are listed.
        test::AppModelWorld world(runtime.defaults(), runtime.supportDirectory());
        const auto model = world.start();
        model->setSermonDefaultFontSize(14);
        // Puts the changed setting on disk now, so that there is a file to find.
        runtime.defaults().flush();
    }
    const QStringList written = filesBelow(home.path());
    // With no files the loop below would pass without checking anything.
    ASSERT_FALSE(written.isEmpty());
    for (const QString& path : written) {
        const bool inDomain = path.startsWith(home.path() + QStringLiteral("/config/Quillmere/")) &&
                              path.contains(QLatin1String(AppRuntime::previewSuitePrefix));
        EXPECT_TRUE(inDomain || path.startsWith(runtime.supportDirectory())) << path.toStdString();
    }
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/data")).exists());  // the real support folder

    runtime.cleanPreview();
    EXPECT_TRUE(filesBelow(home.path()).isEmpty()) << filesBelow(home.path()).join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace qm
