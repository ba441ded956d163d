// The model's AI model and effort choice per provider, and the preparation of each AI
// request: its configuration and its key.
#include "AppModelWorld.h"
#include "ai/AIConnectionFailure.h"
#include "ai/AIModelCatalog.h"
#include "ai/KeychainStorage.h"
#include "ai/OpenAIFailure.h"
#include "app/SettingsKeys.h"
#include <QThread>

namespace qm {
namespace {

using test::AppModelWorld;

// These tests store AI settings, start a model on them and check which models and efforts it
// offers, what a request would carry and where its key comes from. Most go through modelWith(),
// which fills the store before the start, and prepared(), which turns a request configuration or
// its failure into one comparable text. The choice tests then call the select methods and look at
// the stored values again. The last ones replace a service, isolation or the secret store, and
// build the model from those services directly.
struct Stored {
    // Rows fill these fields by position, so their order is part of every table below. The
    // defaults are a valid API-key setup without an effort.
    const char* provider = "apiKey";
    const char* model = "gpt-5.4-mini";
    const char* apiEffort = "";
    const char* chatGPTModel = "";
    const char* chatGPTEffort = "";
};

// The settings are written before start() because the model takes them from the store as it
// starts. The account's ChatGPT models are not a stored setting here, so they are handed over
// afterwards. The world must outlive the returned model, which is why callers declare it first.
std::unique_ptr<AppModel> modelWith(AppModelWorld& world, const Stored& s, AIModelCapabilityList chatGPTModels = {}) {
    world.store(keys::aiProviderRawValue, PlistValue(s.provider));
    world.store(keys::model, PlistValue(s.model));
    world.store(keys::apiReasoningEffort, PlistValue(s.apiEffort));
    world.store(keys::chatGPTModel, PlistValue(s.chatGPTModel));
    world.store(keys::chatGPTReasoningEffort, PlistValue(s.chatGPTEffort));
    world.store(keys::chatGPTExecutablePath, PlistValue("/opt/codex/bin/codex"));
    auto model = world.start();
    model->setChatGPTModels(chatGPTModels);
    return model;
}

// "model|effort" of the prepared configuration, "effort absent" written as "-", or the
// failure's text.
QString prepared(const AppModel& m) {
    try {
        // The path is checked here and not in the returned text, so each successful preparation
        // proves that it is passed on, with the API key as well as with ChatGPT.
        const AIRequestConfiguration c = m.aiRequestConfiguration();
        EXPECT_EQ(c.executablePath, QStringLiteral("/opt/codex/bin/codex"));
        // The quotes keep an empty effort apart from an absent one: my-model with a stored "high"
        // gives my-model|"", with nothing stored my-model|-.
        return rawValue(c.provider) + QLatin1Char('|') + c.model + QLatin1Char('|') +
               (c.reasoningEffort ? QLatin1Char('"') + *c.reasoningEffort + QLatin1Char('"') : QStringLiteral("-"));
    } catch (const AIConnectionFailure& f) {
        return f.errorDescription();
    } catch (const OpenAIFailure& f) {
        return f.errorDescription();
    }
}

// The third field lists the accepted efforts and the fourth is the default. Neither list holds the
// other's default, so an effort replaced by a default shows which model supplied it: "high" on
// codex-a turns into "low".
const AIModelCapabilityList kAccountModels{
    {"codex-a", "Codex A", {"low", "medium"}, "low", false},
    {"codex-b", "Codex B", {"minimal", "high"}, "high", true},
};

// Each row checks two views of the same settings, what is shown and what is sent, and they can
// differ. With " gpt-5.4-mini " and "max" the spaced id matches no table row, so it is listed as a
// sixth one and shows no effort. The request trims the id, finds the mini, and replaces "max",
// which the mini lacks, by its default "none".
TEST(AIModelSelection, ShownChoicesAndPreparedRequestPerProvider) {
    const struct {
        const char* name;
        Stored stored;
        AIModelCapabilityList accountModels;
        QStringList listedIDs;
        // nullopt means that no listed row is selected, as with an empty API model or a ChatGPT
        // model the account lacks. An unlisted API model still has a value, since it gets its own
        // row.
        std::optional<QString> capability;  // id of the selected row
        QString shownEffort;
        // A row holds either the configuration text or the failure's message, as prepared()
        // returns both in the same form.
        QString prepared;
    } rows[] = {
        {"table model, accepted effort", {"apiKey", "gpt-5.6-luna", "max"}, {}, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra"}, QStringLiteral("gpt-5.6-luna"), "max", "apiKey|gpt-5.6-luna|\"max\""},
        {"effort the model lacks", {"apiKey", "gpt-5.6-sol", "minimal"}, {}, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra"}, QStringLiteral("gpt-5.6-sol"), "medium", "apiKey|gpt-5.6-sol|\"medium\""},
        {"no effort", {"apiKey", "gpt-6-astra", ""}, {}, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra"}, QStringLiteral("gpt-6-astra"), "", "apiKey|gpt-6-astra|-"},
        {"unlisted model gets a row of its own", {"apiKey", "my-model", ""}, {}, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra", "my-model"}, QStringLiteral("my-model"), "", "apiKey|my-model|-"},
        {"unlisted model with an effort: its row's empty default", {"apiKey", "my-model", "high"}, {}, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra", "my-model"}, QStringLiteral("my-model"), "", "apiKey|my-model|\"\""},
        {"spaced table id", {"apiKey", " gpt-5.4-mini ", "max"}, {}, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra", " gpt-5.4-mini "}, QStringLiteral(" gpt-5.4-mini "), "", "apiKey|gpt-5.4-mini|\"none\""},
        {"empty API model", {"apiKey", "", "high"}, {}, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra"}, std::nullopt, "", QString::fromUtf8("AI 모델 이름을 확인해 주세요.")},
        {"provider in other letter case is the API key", {"ChatGPT", "gpt-5.4-mini", "low", "codex-b", "high"}, kAccountModels, {"gpt-5.4-mini", "gpt-5.6-luna", "gpt-5.6-terra", "gpt-5.6-sol", "gpt-6-astra"}, QStringLiteral("gpt-5.4-mini"), "low", "apiKey|gpt-5.4-mini|\"low\""},
        {"ChatGPT without models", {"chatGPT", "gpt-5.4-mini", "high", "", "high"}, {}, {}, std::nullopt, "", QString::fromUtf8("선택한 ChatGPT 모델을 사용할 수 없습니다. 설정에서 모델 목록을 새로 확인해 주세요.")},
        {"ChatGPT model and effort", {"chatGPT", "gpt-5.4-mini", "", "codex-b", "minimal"}, kAccountModels, {"codex-a", "codex-b"}, QStringLiteral("codex-b"), "minimal", "chatGPT|codex-b|\"minimal\""},
        {"ChatGPT effort the model lacks", {"chatGPT", "gpt-5.4-mini", "", "codex-a", "high"}, kAccountModels, {"codex-a", "codex-b"}, QStringLiteral("codex-a"), "low", "chatGPT|codex-a|\"low\""},
        {"ChatGPT model the account lacks", {"chatGPT", "gpt-5.4-mini", "", "codex-z", "high"}, kAccountModels, {"codex-a", "codex-b"}, std::nullopt, "", "chatGPT|codex-z|-"},
        {"ChatGPT spaced model", {"chatGPT", "gpt-5.4-mini", "", "  codex-a\n", "medium"}, kAccountModels, {"codex-a", "codex-b"}, std::nullopt, "", "chatGPT|codex-a|\"medium\""},
    };
    for (const auto& row : rows) {
        // A new world for each row keeps one row's settings from reaching the next.
        AppModelWorld world;
        const auto m = modelWith(world, row.stored, row.accountModels);
        QStringList ids;
        // The ids are compared as a list, so the order of the rows counts too: an unlisted API
        // model has to come last.
        for (const auto& c : m->availableAIModels()) ids << c.id;
        EXPECT_EQ(ids, row.listedIDs) << row.name;
        const auto capability = m->selectedAICapability();
        EXPECT_EQ(capability ? std::optional<QString>(capability->id) : std::nullopt, row.capability) << row.name;
        // This is the effort after matching against the selected row, not the stored text:
        // "minimal" on gpt-5.6-sol shows as "medium".
        EXPECT_EQ(m->selectedAIReasoningEffort(), row.shownEffort) << row.name;
        EXPECT_EQ(prepared(*m), row.prepared) << row.name;
        // Showing and preparing never change what is stored.
        EXPECT_EQ(world.stored(keys::apiReasoningEffort), PlistValue(row.stored.apiEffort)) << row.name;
        EXPECT_EQ(world.stored(keys::chatGPTReasoningEffort), PlistValue(row.stored.chatGPTEffort)) << row.name;
    }
}

// The row made for an unlisted model uses the id as its name and offers no efforts. Its default is
// therefore empty, which explains the empty effort sent for such a model when one is stored.
TEST(AIModelSelection, UnlistedApiModelRowHasNoEfforts) {
    AppModelWorld world;
    const auto m = modelWith(world, {"apiKey", "my-model"});
    const auto models = m->availableAIModels();
    // Five table models and the added one. The assertion stops the test here, since back() needs a
    // list that is not empty.
    ASSERT_EQ(models.size(), 6u);
    EXPECT_EQ(models.back(), (AIModelCapability{"my-model", "my-model", {}, "", false}));
}

// Choosing a model also settles the effort stored with it. "high" survives the move to
// gpt-6-astra, while "none" is not offered there and becomes "medium". An empty effort is replaced
// as well, although a request may go out without one.
TEST(AIModelSelection, ChoosingAModelKeepsAnAcceptedEffortElseTakesTheDefault) {
    const struct {
        const char* name;
        Stored stored;
        const char* choose;
        const char* model;  // stored afterwards under the provider's key
        const char* effort;
    } rows[] = {
        {"none is not offered", {"apiKey", "gpt-5.4-mini", "none"}, "gpt-6-astra", "gpt-6-astra", "medium"},
        {"high is kept", {"apiKey", "gpt-5.4-mini", "high"}, "gpt-6-astra", "gpt-6-astra", "high"},
        {"empty becomes the default", {"apiKey", "gpt-5.6-sol", ""}, "gpt-6-astra", "gpt-6-astra", "medium"},
        {"empty on the mini", {"apiKey", "gpt-6-astra", ""}, "gpt-5.4-mini", "gpt-5.4-mini", "none"},
        {"ChatGPT row", {"chatGPT", "gpt-5.4-mini", "high", "codex-a", "medium"}, "codex-b", "codex-b", "high"},
    };
    for (const auto& row : rows) {
        AppModelWorld world;
        // The account models are set for the API-key rows too, so those rows also show that the
        // provider decides which list is searched.
        const auto m = modelWith(world, row.stored, kAccountModels);
        // A message must be present beforehand, or its removal by the model choice could not be
        // seen.
        m->setAiConnectionMessage(QStringLiteral("연결 성공"));
        m->selectAIModel(QString::fromUtf8(row.choose));
        const bool chat = QByteArray(row.stored.provider) == "chatGPT";
        EXPECT_EQ(world.stored(chat ? keys::chatGPTModel : keys::model), PlistValue(row.model)) << row.name;
        EXPECT_EQ(world.stored(chat ? keys::chatGPTReasoningEffort : keys::apiReasoningEffort), PlistValue(row.effort))
            << row.name;
        // The other provider's pair is left alone.
        EXPECT_EQ(world.stored(chat ? keys::model : keys::chatGPTModel),
                  PlistValue(chat ? row.stored.model : row.stored.chatGPTModel))
            << row.name;
        EXPECT_EQ(m->aiConnectionMessage(), std::nullopt) << row.name;
    }
}

// A refused choice must leave no trace: no write, no changed value and no cleared message. The
// first three calls are refused because the value is not offered, the last three because the model
// is busy.
TEST(AIModelSelection, ChoicesNotOfferedOrWhileBusyChangeNothing) {
    AppModelWorld world;
    const auto m = modelWith(world, {"apiKey", "gpt-5.4-mini", "high"});
    m->setAiConnectionMessage(QStringLiteral("메시지"));
    int writes = 0;
    // Connected after the set-up, so that the writes of modelWith() are not counted.
    QObject::connect(&world.defaults(), &UserDefaults::valueChanged, [&] { ++writes; });

    m->selectAIModel(QStringLiteral("gpt-9"));
    m->selectAIReasoningEffort(QStringLiteral("max"));  // the mini accepts no max
    m->selectAIReasoningEffort(QStringLiteral("minimal"));
    m->setIsBusy(true);
    // These three choices would be accepted when idle, even the empty effort, so only the busy
    // state can be what refuses them.
    m->selectAIModel(QStringLiteral("gpt-6-astra"));
    m->selectAIReasoningEffort(QStringLiteral("low"));
    m->selectAIReasoningEffort(QString());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(m->model(), QStringLiteral("gpt-5.4-mini"));
    EXPECT_EQ(m->apiReasoningEffort(), QStringLiteral("high"));
    EXPECT_EQ(m->aiConnectionMessage(), QStringLiteral("메시지"));
}

TEST(AIModelSelection, ChoosingAnEffort) {
    AppModelWorld world;
    const auto m = modelWith(world, {"apiKey", "gpt-5.4-mini", "high"});
    m->setAiConnectionMessage(QStringLiteral("메시지"));
    m->selectAIReasoningEffort(QStringLiteral("low"));
    EXPECT_EQ(world.stored(keys::apiReasoningEffort), PlistValue("low"));
    m->selectAIReasoningEffort(QString());  // always accepted: clears the choice
    EXPECT_EQ(world.stored(keys::apiReasoningEffort), PlistValue(""));
    // An empty stored effort is left out of the request for a listed model; the mini's default
    // "none" does not take its place.
    EXPECT_EQ(prepared(*m), QStringLiteral("apiKey|gpt-5.4-mini|-"));
    // Unlike choosing a model, choosing an effort leaves the connection message standing.
    EXPECT_EQ(m->aiConnectionMessage(), QStringLiteral("메시지"));

    // An unlisted model offers no effort; the empty one is still accepted.
    m->setModel(QStringLiteral("my-model"));
    m->selectAIReasoningEffort(QStringLiteral("low"));
    EXPECT_EQ(m->apiReasoningEffort(), QString());

    // The provider, the account's models and the model must be in place before the effort is
    // chosen, because it is checked against the selected row: "minimal" is accepted for codex-b
    // only once that row is known.
    m->setAiProviderRawValue(QStringLiteral("chatGPT"));
    m->setChatGPTModels(kAccountModels);
    m->setChatGPTModel(QStringLiteral("codex-b"));
    m->selectAIReasoningEffort(QStringLiteral("minimal"));
    EXPECT_EQ(world.stored(keys::chatGPTReasoningEffort), PlistValue("minimal"));
    // The new effort went to the ChatGPT key; the API one stays empty, as the calls above left it.
    EXPECT_EQ(m->apiReasoningEffort(), QString());
}

TEST(AIModelSelection, IsolatedRunRefusesBeforeReadingAnything) {
    AppModelWorld world;
    // An empty model makes the preparation fail by itself with another message. Getting the
    // isolation message instead shows that isolation is checked first.
    world.store(keys::model, PlistValue(""));
    AppServices services = world.services();
    // Only this copy of the services is changed, so the model is built from it directly and not by
    // world.start().
    services.isIsolated = [] { return true; };
    AppModel m(services);
    try {
        m.aiRequestConfiguration();
        ADD_FAILURE() << "prepared in an isolated run";
    } catch (const AIConnectionFailure& f) {
        EXPECT_EQ(f.errorDescription(), QString::fromUtf8("디자인 미리보기에서는 AI 계정이나 서버에 연결하지 않습니다."));
    }
}

// A secret store whose reads the test scripts and watches.
struct ScriptedKeychain {
    int32_t status = 0;
    std::optional<QByteArray> bytes;
    int reads = 0;
    QThread* readThread = nullptr;
    std::shared_ptr<KeychainStorage> storage() {
        KeychainClient c;
        // The callback keeps a pointer to this object, so the object must outlive the storage and
        // any read still running. The tests declare it before the model for that reason.
        c.read = [this] {
            // The count and the thread are written on whichever thread does the read. The test
            // looks at them only after waitFor() has returned.
            ++reads;
            readThread = QThread::currentThread();
            return KeychainRead{status, bytes};
        };
        // Writing, removing and looking up just report 0 and keep nothing; only reads are
        // scripted.
        c.update = c.add = [](const QByteArray&) { return 0; };
        c.remove = c.contains = [] { return 0; };
        return std::make_shared<KeychainStorage>(c, std::function<bool()>{});
    }
};

// A missing key, a locked store and bytes that are not UTF-8 all end in the same request to save a
// key. A usable key is passed on with its spaces, and ChatGPT gets no key without the store being
// asked.
TEST(AIModelSelection, KeyForRequestComesFromTheStoreOffTheMainThread) {
    const struct {
        const char* name;
        const char* provider;
        int32_t status;
        std::optional<QByteArray> bytes;
        QString expected;
        int reads;
    } rows[] = {
        {"stored key, untrimmed", "apiKey", 0, QByteArray(" sk-1 "), QStringLiteral("key: sk-1 "), 1},
        {"no key", "apiKey", -25300, std::nullopt, QString::fromUtf8("설정에서 OpenAI API 키를 저장해 주세요."), 1},
        {"locked", "apiKey", -25308, std::nullopt, QString::fromUtf8("설정에서 OpenAI API 키를 저장해 주세요."), 1},
        {"not text", "apiKey", 0, QByteArray("\xff"), QString::fromUtf8("설정에서 OpenAI API 키를 저장해 주세요."), 1},
        {"ChatGPT never reads", "chatGPT", 0, QByteArray("sk-1"), QStringLiteral("none"), 0},
    };
    for (const auto& row : rows) {
        AppModelWorld world;
        world.store(keys::aiProviderRawValue, PlistValue(row.provider));
        ScriptedKeychain keychain;
        keychain.status = row.status;
        keychain.bytes = row.bytes;
        AppServices services = world.services();
        services.keychain = keychain.storage();
        AppModel m(services);
        QString got;
        try {
            const auto key = waitFor(m.aiAPIKeyForRequest());
            // The prefix keeps a key apart from "none" and makes its spaces visible: " sk-1 "
            // becomes "key: sk-1 ".
            got = key ? QStringLiteral("key:") + *key : QStringLiteral("none");
        } catch (const OpenAIFailure& f) {
            got = f.errorDescription();
        }
        EXPECT_EQ(got, row.expected) << row.name;
        EXPECT_EQ(keychain.reads, row.reads) << row.name;
        // Without a read there is no thread to compare, so the ChatGPT row is left out.
        if (row.reads) {
            EXPECT_NE(keychain.readThread, QThread::currentThread()) << row.name;
        }
    }
}

// No keychain is put into the services here, and asking for a key must then end in the ordinary
// missing-key failure, not in a crash or an empty key.
TEST(AIModelSelection, NoSecretStoreReadsAsNoKey) {
    AppModelWorld world;
    AppModel m(world.services());
    try {
        waitFor(m.aiAPIKeyForRequest());
        ADD_FAILURE() << "a key without a store";
    } catch (const OpenAIFailure& f) {
        EXPECT_EQ(f, OpenAIFailure(OpenAIFailure::missingKey));
    }
}

}  // namespace
}  // namespace qm
