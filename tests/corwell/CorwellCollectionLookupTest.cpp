// Where the collection file is found, and what a load reports when it is missing, unreadable
// or cancelled.
#include "CorwellTestCollection.h"
#include "corwell/CorwellSermonError.h"
#include "foundation/Async.h"
#include "platform/ResourceBundle.h"
#include "platform/testing/TemporaryResourceBundle.h"
#include "sermon-data/PackResourceLookup.h"
#include <QDir>
#include <gtest/gtest.h>
#include <mutex>

using namespace qm;

namespace {

// The collection with sermon 1 titled after the copy it came from.
QByteArray collectionMarked(const QString& marker) {
    // Short pages keep the many generated files small. The counts and page ranges stay those of a
    // valid collection, so a marked copy passes the checks and can be loaded.
    json::JsonValue root = synthetic::corwellCollection({.pageLength = 40});
    // The members are a list of key and value pairs, so the array is found by walking them. Its
    // first entry is sermon 1, the one loadedMarker reads back.
    for (auto& m : root.members())
        if (m.first == QLatin1String("sermons")) m.second.items()[0].insert("koreanTitle", json::JsonValue::string(marker));
    return json::write(root);
}

// Gives the same answer for whatever path it is asked and keeps the paths in order, so a test can
// check both which copy was read and what the pack was asked.
class RecordingPack : public PackResourceLookup {
public:
    // Without a path the pack has no copy to offer but still records the question.
    explicit RecordingPack(std::optional<QString> path = std::nullopt) : m_path(std::move(path)) {}
    std::optional<QString> resourcePath(const QString& relativePath) const override {
        std::lock_guard lock(m_mutex);
        m_asked << relativePath;
        return m_path;
    }
    std::optional<QString> baseResourcePath(const QString&) const override { return std::nullopt; }
    QStringList asked() const {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }
private:
    std::optional<QString> m_path;
    // Mutable together with the list, because resourcePath is const and yet records its argument.
    // The lock keeps the list whole if a load asks from another thread.
    mutable std::mutex m_mutex;
    mutable QStringList m_asked;
};

// The shared pack is global to the process. The destructor clears it even when a fatal assertion
// leaves the test early, so later tests do not see it. It sets null and does not restore an
// earlier pack.
struct SharedPackGuard {
    explicit SharedPackGuard(std::shared_ptr<const PackResourceLookup> pack) { setSharedPackResources(std::move(pack)); }
    ~SharedPackGuard() { setSharedPackResources(nullptr); }
};

// Loads the collection and returns the title that names its source. The load has to succeed, since
// a failure leaves as an exception.
QString loadedMarker(const ResourceBundle& bundle, std::shared_ptr<const PackResourceLookup> pack = nullptr) {
    const CorwellSermonService service(bundle, std::move(pack));
    return service.sermon(1)->koreanTitle;
}

// Returns the error of a load that is expected to fail. If the load succeeds, the failure is
// recorded and a stand-by error is returned so the caller's comparison can go on. Exceptions of
// other types pass through to the test framework.
CorwellSermonError loadError(const ResourceBundle& bundle, std::shared_ptr<const PackResourceLookup> pack = nullptr) {
    try {
        CorwellSermonService service(bundle, std::move(pack));
    } catch (const CorwellSermonError& e) {
        return e;
    }
    ADD_FAILURE() << "the collection loaded";
    return CorwellSermonError::unavailable();
}

struct OrderRow {
    const char* name;
    std::vector<const char*> bundleFolders;  // where the bundle holds a copy ("" = root)
    bool packHasCopy;
    const char* expected;  // marker of the copy read
};

// Found by the test framework through the argument's namespace, so a failing row is printed by
// name instead of as raw bytes.
void PrintTo(const OrderRow& row, std::ostream* os) { *os << row.name; }

// Each row drops the copy that won the row before, which shows the next place in the order. The
// pack has a copy in every row, so it wins only when the bundle holds none.
const OrderRow kOrder[] = {
    {"SermonData before every other copy", {"SermonData", "Resources/SermonData", ""}, true, "SermonData"},
    {"Resources/SermonData before the root", {"Resources/SermonData", ""}, true, "Resources/SermonData"},
    {"the root before the pack", {""}, true, "root"},
    {"the pack when the bundle has none", {}, true, "pack"},
};

class CollectionLookup : public ::testing::TestWithParam<OrderRow> {};

TEST_P(CollectionLookup, FirstExistingCopyIsRead) {
    TemporaryResourceBundle bundle;
    for (const char* folder : GetParam().bundleFolders) {
        const QString f = QString::fromUtf8(folder);
        // The slash is added only for a named folder: an empty one gives CorwellSermons.json,
        // while SermonData gives SermonData/CorwellSermons.json.
        bundle.write((f.isEmpty() ? QString() : f + u'/') + QStringLiteral("CorwellSermons.json"),
                     collectionMarked(f.isEmpty() ? QStringLiteral("root") : f));
    }
    // The pack's copy lies in a folder of its own, so a search through the bundle cannot come
    // across it.
    TemporaryResourceBundle packFolder(QStringLiteral("pack"));
    const QString packFile = packFolder.write(QStringLiteral("SermonData/CorwellSermons.json"), collectionMarked("pack"));
    auto pack = std::make_shared<RecordingPack>(GetParam().packHasCopy ? std::optional(packFile) : std::nullopt);
    EXPECT_EQ(loadedMarker(bundle.bundle(), pack), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, CollectionLookup, ::testing::ValuesIn(kOrder));

TEST(CollectionLookup, PackIsAskedForItsSermonCollectionPath) {
    TemporaryResourceBundle bundle;
    auto pack = std::make_shared<RecordingPack>();
    loadError(bundle.bundle(), pack);
    // The whole list is compared: one question, with the folder as part of the path.
    EXPECT_EQ(pack->asked(), QStringList{QStringLiteral("SermonData/CorwellSermons.json")});
}

TEST(CollectionLookup, SharedPackIsAskedOnlyForTheApplicationsOwnBundle) {
    TemporaryResourceBundle packFolder(QStringLiteral("pack"));
    const QString packFile = packFolder.write(QStringLiteral("SermonData/CorwellSermons.json"), collectionMarked("pack"));
    auto shared = std::make_shared<RecordingPack>(packFile);
    SharedPackGuard guard(shared);

    // An empty bundle that is not the application's own. The shared pack does have a copy, yet the
    // load must end as missing without asking it.
    TemporaryResourceBundle other;
    EXPECT_EQ(loadError(other.bundle()), CorwellSermonError::missingResource());
    EXPECT_TRUE(shared->asked().isEmpty());

    // The same empty folder under the main identity. Since nothing else differs, the identity is
    // what brings the shared pack into the search.
    const ResourceBundle mainLike(QString::fromLatin1(ResourceBundle::mainIdentity), {other.rootPath()});
    EXPECT_EQ(loadedMarker(mainLike), QStringLiteral("pack"));
    EXPECT_EQ(shared->asked(), QStringList{QStringLiteral("SermonData/CorwellSermons.json")});
}

TEST(CollectionLookup, NoCopyAnywhereIsMissing) {
    TemporaryResourceBundle bundle;
    const auto error = loadError(bundle.bundle(), std::make_shared<NoPackResources>());
    EXPECT_EQ(error, CorwellSermonError::missingResource());
    EXPECT_EQ(error.description(), QStringLiteral("내장된 코웰 설교 자료를 찾지 못했습니다. 앱을 다시 설치해 주세요."));
}

// The search stops at the first copy that exists. One that cannot be read ends the load instead of
// letting a later place stand in for it.
TEST(CollectionLookup, UnreadableCopyIsNotPassedOverForTheNext) {
    struct Row {
        const char* name;
        std::function<void(TemporaryResourceBundle&)> make;
    };
    const Row rows[] = {
        {"not JSON", [](TemporaryResourceBundle& b) { b.write("SermonData/CorwellSermons.json", "not json"); }},
        {"a folder", [](TemporaryResourceBundle& b) { QDir().mkpath(b.rootPath() + "/SermonData/CorwellSermons.json"); }},
        {"truncated", [](TemporaryResourceBundle& b) {
             // The first 5000 bytes break off inside the document, so its brackets are never
             // closed.
             b.write("SermonData/CorwellSermons.json", qm::test::smallCollectionBytes().left(5000));
         }},
    };
    for (const auto& row : rows) {
        TemporaryResourceBundle bundle;
        row.make(bundle);
        // A valid copy in the next place. If the search went on past the broken one, this would
        // load and loadError would record a failure.
        bundle.write("CorwellSermons.json", collectionMarked("root"));
        EXPECT_EQ(loadError(bundle.bundle(), std::make_shared<NoPackResources>()), CorwellSermonError::unreadableResource())
            << row.name;
    }
}

TEST(CollectionLookup, InvalidCopyReportsItsCheck) {
    TemporaryResourceBundle bundle;
    json::JsonValue root = synthetic::corwellCollection({.pageLength = 40});
    // One more than the 150 sermons present. The JSON still decodes, so the error is that of a
    // failed check, with its text, and not the one for unreadable data.
    root.insert("sermonCount", json::JsonValue::integer(151));
    bundle.write("SermonData/CorwellSermons.json", json::write(root));
    EXPECT_EQ(loadError(bundle.bundle(), std::make_shared<NoPackResources>()),
              CorwellSermonError::invalidResource(QStringLiteral("권수·설교 수·쪽수 정보가 원본과 다릅니다.")));
}

TEST(CollectionLookup, CancelledLoadLeavesNoService) {
    TemporaryResourceBundle bundle;
    bundle.write("SermonData/CorwellSermons.json", qm::test::smallCollectionBytes());
    CancellationToken cancel;
    // Cancelled before the load begins, and the file is a valid one, so the exception can come
    // only from the token.
    cancel.cancel();
    EXPECT_THROW(CorwellSermonService(bundle.bundle(), std::make_shared<NoPackResources>(), &cancel), CorwellCancelled);
}

TEST(CollectionLookup, LoadedServiceIndexesEverySermonAndPage) {
    TemporaryResourceBundle bundle;
    bundle.write("SermonData/CorwellSermons.json", qm::test::smallCollectionBytes());
    const CorwellSermonService service(bundle.bundle(), std::make_shared<NoPackResources>());
    EXPECT_EQ(service.library(), qm::test::smallCollection());
    ASSERT_EQ(service.sermonsByNumber().size(), 150u);
    for (const auto& s : service.library().sermons) {
        // Compares addresses: the index must point into the service's own library and not at
        // copies.
        ASSERT_EQ(service.sermon(s.number), &s);
        const auto& pages = service.searchablePagesBySermon().at(s.number);
        ASSERT_EQ(pages.size(), s.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            // Here too the entries refer back to the library's pages and sermons, in page order.
            EXPECT_EQ(pages[i].page, &s.pages[i]);
            EXPECT_EQ(pages[i].sermon, &s);
        }
    }
    // The numbers just outside 1 to 150 give null instead of an exception.
    EXPECT_EQ(service.sermon(0), nullptr);
    EXPECT_EQ(service.sermon(151), nullptr);
}

}  // namespace
