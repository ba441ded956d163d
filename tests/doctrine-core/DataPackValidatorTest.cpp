// The data-pack validator over packs written by the generator: every refusal with its
// payload, in step order; the version and path rules; the checked read of one file; and
// the Linux rule that names on disk match declarations byte for byte.
#include "DoctrineBuilders.h"
#include "PackFixture.h"
#include "doctrine-core/CorpusValidator.h"
#include "doctrine-core/DataPackValidator.h"

#include <QSet>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include "TestSupport.h"

using namespace doctrine;
using namespace doctrine::test;
using Kind = DataPackError::Kind;

namespace {


// Turns the outcome of validate into a value that a test can compare: the caught error when the
// pack is refused, nullopt when it passes. Only DataPackError is caught, so an exception of
// another type still escapes and fails the test instead of passing for a refusal.
std::optional<DataPackError> refusal(const QString& dir, const DataPackValidator& v = DataPackValidator()) {
    try {
        v.validate(dir);
    } catch (const DataPackError& e) {
        return e;
    }
    return std::nullopt;
}

// The overloads build expected errors to compare with ==, so a test pins the payload as well as
// the kind. A string literal goes through q, while a QString is handed on unchanged, which keeps
// the exact code points of the Korean names.
DataPackError err(Kind k, const char* text) { return DataPackError::withText(k, q(text)); }
DataPackError err(Kind k, const QString& text) { return DataPackError::withText(k, text); }
DataPackError err(Kind k) { return DataPackError::plain(k); }
DataPackError mismatch(const char* message) { return err(Kind::manifestCorpusMismatch, message); }

// Adds or replaces one top-level manifest key on disk. The PackCopy can be const because the
// change goes to the pack's files and not to the object.
void set(const PackCopy& p, const QString& key, const QJsonValue& value) {
    p.editManifest([&](QJsonObject& m) { m[key] = value; });
}

// The Qt JSON getters return copies, so the edited object has to be stored back into the array and
// the array back into the manifest. Without both writes the edit would be lost and the row would
// test an unchanged pack.
void editEdition(const PackCopy& p, int index, const std::function<void(QJsonObject&)>& edit) {
    p.editManifest([&](QJsonObject& m) {
        QJsonArray editions = m[QStringLiteral("editions")].toArray();
        QJsonObject e = editions[index].toObject();
        edit(e);
        editions[index] = e;
        m[QStringLiteral("editions")] = editions;
    });
}

// The target is stored in the link as given, so a relative one resolves from the folder that holds
// the link, not from the working directory. A failed ASSERT leaves only this helper: the caller
// still runs on, with the failure recorded.
void symlinkAt(const QString& target, const QString& link) { ASSERT_EQ(::symlink(QFile::encodeName(target), QFile::encodeName(link)), 0); }

// The first name holds two whole syllables, the second spells them with five separate letters.
// Unicode treats the two as canonically equal, but their UTF-8 bytes differ, so a Linux file
// system normally keeps them as two files.
const QString kNfcName = QStringLiteral("assets/\uADF8\uB9BC.png");                    // 그림.png
const QString kNfdName = QStringLiteral("assets/\u1100\u1173\u1105\u1175\u11B7.png");  // the same, decomposed

}  // namespace

TEST(DataPackValidator, GeneratedPackPassesWithItsManifest) {
    const PackCopy pack;
    // The trailing slash goes in on purpose: the returned directory is expected without it.
    const ValidatedDataPack validated = DataPackValidator().validate(pack.dir() + "/");
    EXPECT_EQ(validated.directory, pack.dir());
    EXPECT_EQ(validated.manifest.packVersion, q("1.0.0"));
    EXPECT_EQ(validated.manifest.schemaVersion, 1);
    // The size is asserted, not just expected, because the next lines index into the vector.
    ASSERT_EQ(validated.manifest.editions.size(), 2u);
    EXPECT_EQ(validated.manifest.editions[1].editionID, EditionID(q("2012")));
    EXPECT_EQ(validated.manifest.editions[0].rootUnitIDs, (std::vector<ContentUnitID>{ContentUnitID(q("2008-u1")), ContentUnitID(q("2008-u21"))}));
    ASSERT_EQ(validated.manifest.files.size(), 2u);
    EXPECT_EQ(validated.manifest.files[1].role, DataPackFileRole::asset);
    EXPECT_EQ(DataPackValidator::coreVersion, q("0.1.0-dev"));
}

// Looks at the generated corpus itself. The refusal tests start from this content, and the
// mutation rows rely on details such as its 2008 and 2012 editions and a third unit that has
// blocks.
TEST(DataPackValidator, GeneratedCorpusHasEveryShapeTheLibraryReads) {
    const PackCopy pack;
    const DoctrineCorpus corpus = DoctrineCorpus::decode(pack.read(kCorpusPath));
    EXPECT_TRUE(CorpusValidator::issues(corpus).empty());
    // The set drops repeats, so its final size is the number of different block kinds met across
    // all units, however many blocks share a kind.
    QSet<int> kinds;
    bool spannedTable = false, image = false;
    for (const auto& u : corpus.units())
        for (const auto& b : u.blocks) {
            kinds.insert(int(b.kind));
            // Table and image are optional parts of a block, so the table is tested before its
            // rows are walked. One cell with a row span above 1 anywhere is enough to set the
            // flag.
            if (b.table)
                for (const auto& row : b.table->rows)
                    for (const auto& c : row) spannedTable |= c.rowSpan > 1;
            image |= b.image.has_value();
        }
    EXPECT_EQ(kinds.size(), 10);
    EXPECT_TRUE(spannedTable);
    EXPECT_TRUE(image);
    EXPECT_EQ(corpus.tableOfContents(EditionID(q("2012"))).size(), 32u);  // 30 articles and 2 parts
    // Both review states have to occur among the crosswalks, so each gets its own flag and the two
    // are required together at the end.
    bool reviewed = false, unreviewed = false;
    for (const auto& c : corpus.crosswalks()) {
        reviewed |= c.reviewStatus == CrosswalkReviewStatus::reviewed;
        unreviewed |= c.reviewStatus == CrosswalkReviewStatus::reviewRequired;
    }
    EXPECT_TRUE(reviewed && unreviewed);
}

// One mutation per row; the first failing step decides.
TEST(DataPackValidator, EveryRefusalInStepOrder) {
    struct Row {
        const char* what;
        // Applied to a new copy of the generated pack, which passes validation until this runs.
        // Whatever refusal follows therefore comes from this change.
        std::function<void(const PackCopy&)> mutate;
        DataPackError expected;
    };
    const Row rows[] = {
        {"no manifest", [](const PackCopy& p) { QFile::remove(p.path("manifest.json")); }, err(Kind::missingManifest)},
        {"manifest without createdAt", [](const PackCopy& p) { p.editManifest([](QJsonObject& m) { m.remove("createdAt"); }); },
         err(Kind::malformedManifest, "createdAt: missing key")},
        {"unknown validation status", [](const PackCopy& p) { set(p, "validationStatus", "checked"); },
         err(Kind::malformedManifest, "validationStatus: \"checked\" is not a valid validation status")},
        {"file entry without role", [](const PackCopy& p) { p.editEntry(kAssetPath, [](QJsonObject& e) { e.remove("role"); }); },
         err(Kind::malformedManifest, "files[1].role: missing key")},
        {"schema 2 wins over every later fault", [](const PackCopy& p) {
             // Four faults at once. An unsafe version, an unvalidated status and an empty file
             // list are each refused elsewhere in these tests, so getting incompatibleSchema(2, 1)
             // shows that the schema number is judged before them.
             p.editManifest([](QJsonObject& m) {
                 m["schemaVersion"] = 2;
                 m["packVersion"] = "..";
                 m["validationStatus"] = "unvalidated";
                 m["files"] = QJsonArray();
             });
         },
         DataPackError::incompatibleSchema(2, 1)},
        {"unsafe pack version", [](const PackCopy& p) { set(p, "packVersion", "1.0/.."); }, err(Kind::invalidPackVersion)},
        {"core too old", [](const PackCopy& p) { set(p, "coreCompatibility", QJsonObject{{"minimumInclusive", "0.2"}}); }, DataPackError::incompatibleCoreVersion(q("0.1.0-dev"))},
        {"not validated", [](const PackCopy& p) { set(p, "validationStatus", "unvalidated"); }, err(Kind::notValidated)},
        {"rights not approved", [](const PackCopy& p) { set(p, "distributionRights", "unverified"); }, err(Kind::distributionRightsNotApproved)},
        {"no editions", [](const PackCopy& p) { set(p, "editions", QJsonArray()); }, mismatch("Manifest editions and files must not be empty.")},
        {"no files", [](const PackCopy& p) { set(p, "files", QJsonArray()); }, mismatch("Manifest editions and files must not be empty.")},
        {"edition listed twice", [](const PackCopy& p) {
             // The appended entry is a full copy of the first edition, and the payload names the
             // repeated ID.
             p.editManifest([](QJsonObject& m) { QJsonArray e = m["editions"].toArray(); e.append(e[0]); m["editions"] = e; });
         },
         err(Kind::duplicateEditionID, "2008")},
        {"parent component", [](const PackCopy& p) { p.editEntry(kAssetPath, [](QJsonObject& e) { e["relativePath"] = "assets/../../x.png"; }); }, err(Kind::unsafePath, "assets/../../x.png")},
        {"absolute path", [](const PackCopy& p) { p.editEntry(kAssetPath, [](QJsonObject& e) { e["relativePath"] = "/etc/hostname"; }); }, err(Kind::unsafePath, "/etc/hostname")},
        {"unsafe path declared twice is unsafe first", [](const PackCopy& p) {
             // Both entries end up with the path a//b, which is unsafe and also a duplicate. The
             // expected error fixes the order: path safety is decided before repeats are looked
             // for.
             p.editManifest([](QJsonObject& m) {
                 QJsonArray f = m["files"].toArray();
                 QJsonObject e = f[1].toObject();
                 e["relativePath"] = "a//b";
                 f[1] = e;
                 f.append(e);
                 m["files"] = f;
             });
         },
         err(Kind::unsafePath, "a//b")},
        {"path declared twice", [](const PackCopy& p) {
             // Entry 1 is the asset, and its path is safe, so the repeat is the only fault left to
             // report.
             p.editManifest([](QJsonObject& m) { QJsonArray f = m["files"].toArray(); f.append(f[1]); m["files"] = f; });
         },
         err(Kind::duplicatePath, kAssetPath)},
        {"canonically equal paths declared", [](const PackCopy& p) {
             // Both files exist and each is declared under its own bytes, yet the pair is refused,
             // because declared paths are compared by canonical equality. The payload is the
             // second spelling, the one that collided with an earlier entry.
             p.writeDeclared(kNfcName, "png");
             p.writeDeclared(kNfdName, "png");
         },
         err(Kind::duplicatePath, kNfdName)},
        {"link to a folder outside", [](const PackCopy& p) {
             // The declared path looks harmless as text and the file can be read through the link,
             // with an entry built from the same content. What is wrong is where the path leads:
             // the folder ext is a link that leaves the pack. Here the payload is the declared
             // relative path.
             QDir().mkpath(p.scratch() + "/outside");
             QFile f(p.scratch() + "/outside/secret.txt");
             f.open(QIODevice::WriteOnly);
             f.write("secret");
             f.close();
             symlinkAt(p.scratch() + "/outside", p.path("ext"));
             p.editManifest([&](QJsonObject& m) {
                 QJsonArray files = m["files"].toArray();
                 files.append(PackCopy::entry("ext/secret.txt", "secret", "asset"));
                 m["files"] = files;
             });
         },
         err(Kind::unsafePath, "ext/secret.txt")},
        {"declared link inside the pack", [](const PackCopy& p) {
             // The link points to a neighbour in the same folder and so never leaves the pack, but
             // a declared file that is itself a link is refused all the same. The null text in the
             // expected error marks a path that is known only once the pack copy exists.
             symlinkAt("figure-1.png", p.path("assets/alias.png"));
             p.editManifest([&](QJsonObject& m) {
                 QJsonArray files = m["files"].toArray();
                 files.append(PackCopy::entry("assets/alias.png", p.read(kAssetPath), "asset"));
                 m["files"] = files;
             });
         },
         DataPackError::withText(Kind::unsafePath, QString())},  // full path, checked below
        {"declared file missing", [](const PackCopy& p) { QFile::remove(p.path(kAssetPath)); }, err(Kind::missingFile, kAssetPath)},
        {"the only corpus missing on disk", [](const PackCopy& p) { QFile::remove(p.path(kCorpusPath)); }, err(Kind::missingFile, kCorpusPath)},
        {"composed declaration, decomposed name on disk", [](const PackCopy& p) {
             // After the rename the disk holds only the decomposed name. The pack then has a
             // missing declared file and an undeclared one as well; missingFile is expected, so
             // declared files are checked before the folder is searched for extras.
             p.writeDeclared(kNfcName, "png");
             QFile::rename(p.path(kNfcName), p.path(kNfdName));
         },
         err(Kind::missingFile, kNfcName)},
        {"size differs", [](const PackCopy& p) { p.editEntry(kAssetPath, [](QJsonObject& e) { e["byteCount"] = e["byteCount"].toInt() + 1; }); }, err(Kind::byteCountMismatch, kAssetPath)},
        {"file grew", [](const PackCopy& p) { p.write(kAssetPath, p.read(kAssetPath) + "x"); }, err(Kind::byteCountMismatch, kAssetPath)},
        {"digest differs", [](const PackCopy& p) { p.editEntry(kAssetPath, [](QJsonObject& e) { e["sha256"] = QString(64, u'0'); }); }, err(Kind::checksumMismatch, kAssetPath)},
        {"hidden file deep down", [](const PackCopy& p) { p.write("assets/sub/.DS_Store", "x"); }, err(Kind::undeclaredFile, "assets/sub/.DS_Store")},
        {"manifest.json in a subfolder", [](const PackCopy& p) { p.write("assets/manifest.json", "{}"); }, err(Kind::undeclaredFile, "assets/manifest.json")},
        {"decomposed twin of a declared name", [](const PackCopy& p) {
             // Here the declared name is present and its twin is the extra file. Canonical
             // equality does not excuse it: names found on disk are matched to declarations by
             // their bytes, unlike declarations among themselves.
             p.writeDeclared(kNfcName, "png");
             p.write(kNfdName, "png");
         },
         err(Kind::undeclaredFile, kNfdName)},
        {"undeclared link", [](const PackCopy& p) { symlinkAt("/tmp", p.path("notes")); }, DataPackError::withText(Kind::unsafePath, QString())},
        {"no corpus role", [](const PackCopy& p) { p.editEntry(kCorpusPath, [](QJsonObject& e) { e["role"] = "metadata"; }); }, err(Kind::missingCorpusFile)},
        {"two corpus files", [](const PackCopy& p) { p.writeDeclared("corpus/copy.json", p.read(kCorpusPath), "corpus"); }, err(Kind::multipleCorpusFiles)},
        {"corpus is not an object", [](const PackCopy& p) { p.writeDeclared(kCorpusPath, "[]"); }, err(Kind::malformedCorpus, "expected object but found array")},
        {"corpus unit without blocks", [](const PackCopy& p) {
             // Drops a required key from the third unit, and the payload gives its zero-based
             // position, units[2]. The manifest entry must still match the edited corpus in size
             // and digest, or an earlier step would refuse the pack first.
             p.editCorpus([](QJsonObject& c) { QJsonArray u = c["units"].toArray(); QJsonObject x = u[2].toObject(); x.remove("blocks"); u[2] = x; c["units"] = u; });
         },
         err(Kind::malformedCorpus, "units[2].blocks: missing key")},
        {"corpus with a repeated edition", [](const PackCopy& p) {
             // The corpus still decodes, so this passes the malformedCorpus step and is caught by
             // the corpus rules, whose issues travel inside the error as a list.
             p.editCorpus([](QJsonObject& c) { QJsonArray e = c["editions"].toArray(); e.append(e[0]); c["editions"] = e; });
         },
         DataPackError::invalidCorpus({CorpusValidationIssue(CorpusValidationIssue::Code::duplicateEditionID, q("2008"), q("Duplicate edition ID."))})},
        {"manifest lacks an edition", [](const PackCopy& p) {
             // Takes 2012 out of the manifest while the corpus keeps it. The two sets of edition
             // IDs have to be equal, so a manifest that lists fewer editions is refused too.
             p.editManifest([](QJsonObject& m) { QJsonArray e = m["editions"].toArray(); e.removeAt(1); m["editions"] = e; });
         },
         mismatch("Manifest and corpus edition IDs differ.")},
        {"empty content revision", [](const PackCopy& p) { editEdition(p, 0, [](QJsonObject& e) { e["contentRevision"] = ""; }); }, mismatch("Edition revision and roots are required for 2008.")},
        {"no root units", [](const PackCopy& p) { editEdition(p, 1, [](QJsonObject& e) { e["rootUnitIDs"] = QJsonArray(); }); }, mismatch("Edition revision and roots are required for 2012.")},
        {"display name differs", [](const PackCopy& p) { editEdition(p, 1, [](QJsonObject& e) { e["displayName"] = "다른 이름"; }); }, mismatch("Edition metadata differs for 2012.")},
        {"pack version differs from the corpus", [](const PackCopy& p) { set(p, "packVersion", "1.0.1"); }, mismatch("Edition metadata differs for 2008.")},
        {"root of another edition", [](const PackCopy& p) { editEdition(p, 0, [](QJsonObject& e) { e["rootUnitIDs"] = QJsonArray{"2008-u1", "2012-u1"}; }); }, mismatch("Missing or wrong-edition root unit 2012-u1.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new copy for each row keeps one row's damage from reaching the next.
        const PackCopy pack;
        row.mutate(pack);
        const auto error = refusal(pack.dir());
        // A row whose pack passes ends the whole test here, since the comparisons below read the
        // optional. Later rows then do not run.
        ASSERT_TRUE(error.has_value());
        // Null text is the marker for a full path, which depends on where this row's copy lives
        // and cannot be written in the table. Rows with a known relative path carry text and take
        // the plain comparison.
        if (row.expected.kind() == Kind::unsafePath && row.expected.text().isNull()) {
            // Links found on disk are named by their full path.
            const QString link = QString::fromUtf8(row.what).contains("undeclared") ? pack.path("notes") : pack.path("assets/alias.png");
            // The link was picked by the row's label: only the one containing "undeclared" uses
            // notes, every other marked row uses assets/alias.png. Rewording a label can therefore
            // change the path compared here.
            EXPECT_EQ(*error, err(Kind::unsafePath, link));
        } else {
            EXPECT_EQ(*error, row.expected);
        }
    }
}

TEST(DataPackValidator, MalformedManifestCarriesADescription) {
    const PackCopy pack;
    // The JSON breaks off after a comma, so parsing itself fails before any key can be looked up.
    // The wording of the message is left open; only the kind and a non-empty text are required.
    pack.write("manifest.json", "{\"schemaVersion\": 1,");
    const auto error = refusal(pack.dir());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::malformedManifest);
    EXPECT_FALSE(error->text().isEmpty());
}

TEST(DataPackValidator, WhatPassesBesideTheRules) {
    const PackCopy pack;
    // Hex digests are compared without regard to letter case.
    pack.editEntry(kAssetPath, [](QJsonObject& e) { e["sha256"] = e["sha256"].toString().toUpper(); });
    // Undeclared folders pass as long as they hold no files.
    QDir().mkpath(pack.path("empty/deeper"));
    // The pipe is undeclared and still passes. A validator that opened it to read would by default
    // block until a writer appeared, so the search must not open what it finds here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pack.path("assets/pipe")).constData(), 0600), 0);
    // A leading dot is no reason for refusal by itself. The .DS_Store row is refused for lacking a
    // declaration, and this file has one.
    pack.writeDeclared(".well-known/notes.txt", "hidden but declared", "metadata");
    EXPECT_FALSE(refusal(pack.dir()));
}

TEST(DataPackValidator, CoreVersionRange) {
    struct Row {
        QJsonObject range;
        bool accepted;
    };
    // The core version 0.1.0-dev counts as 0.1.0, so a minimum of 0.1.0 admits it and 0.1.1 does
    // not. A maximum of 0.1 equals 0.1.0 and is exclusive, so it refuses, while 0.1.1 leaves room.
    // A maximum of JSON null acts like no upper limit.
    const Row rows[] = {
        {{{"minimumInclusive", "0.1.0"}}, true},
        {{{"minimumInclusive", "0.1.0"}, {"maximumExclusive", "0.1"}}, false},
        {{{"minimumInclusive", "0.1.0"}, {"maximumExclusive", "0.1.1"}}, true},
        {{{"minimumInclusive", "0"}, {"maximumExclusive", ""}}, false},
        {{{"minimumInclusive", "0.1.1"}}, false},
        {{{"minimumInclusive", "0.0.9"}, {"maximumExclusive", QJsonValue::Null}}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QJsonDocument(row.range).toJson(QJsonDocument::Compact).toStdString());
        const PackCopy pack;
        set(pack, "coreCompatibility", row.range);
        const auto error = refusal(pack.dir());
        if (row.accepted) EXPECT_FALSE(error);
        else EXPECT_EQ(error, std::optional(DataPackError::incompatibleCoreVersion(q("0.1.0-dev"))));
    }
    // Another core version given to the validator is the one checked.
    const PackCopy pack;
    set(pack, "coreCompatibility", QJsonObject{{"minimumInclusive", "2.0"}});
    // The minimum of 2.0 would refuse the built-in 0.1.0-dev, so passing proves that 2.1 was the
    // version compared.
    EXPECT_FALSE(refusal(pack.dir(), DataPackValidator(q("2.1"))));
}

TEST(DataPackVersions, SafeVersionsAndNumbers) {
    // Letters and digits of other scripts pass, as does a letter followed by a combining accent,
    // so the rule is not limited to ASCII.
    for (const char* v : {"1.0.0", "2.10-beta+build_7", "판1.0", "\u0661\u0662", "e\u0301"}) EXPECT_TRUE(DataPackValidator::isSafeVersion(q(v))) << v;
    for (const char* v : {"", ".", "..", "1/0", "1 0", "1\t0", "a:b", "1.0~"}) EXPECT_FALSE(DataPackValidator::isSafeVersion(q(v))) << v;
    struct Row {
        const char* version;
        std::vector<int64_t> numbers;
    };
    // The first number of 0.1.0-dev ends at the dash, and 1.0-2.0 likewise gives {1, 0}. Leading
    // dashes are skipped, so -2.1 gives {2, 1}, and empty parts vanish, so 1..2 gives {1, 2}. A
    // part that is not an ASCII number becomes 0, and so does one too large for int64_t; INT64_MAX
    // itself still fits. The result has at least one number in each row.
    const Row rows[] = {
        {"0.1.0-dev", {0, 1, 0}},
        {"2.10", {2, 10}},
        {"-2.1", {2, 1}},
        {"a.3", {0, 3}},
        {"", {0}},
        {"---", {0}},
        {"1..2", {1, 2}},
        {"+5.x", {5, 0}},
        {"99999999999999999999.1", {0, 1}},
        {"1.0-2.0", {1, 0}},
        {"\u0661.2", {0, 2}},
        {"9223372036854775807", {INT64_MAX}},
        {"+", {0}},
    };
    for (const auto& row : rows) EXPECT_EQ(DataPackValidator::numericVersion(q(row.version)), row.numbers) << row.version;
    // Parts are compared as numbers: 10 is above 9, though as text 2.10 would sort before 2.9.
    EXPECT_GT(DataPackValidator::compareVersions(q("2.10"), q("2.9")), 0);
    // Missing trailing parts count as 0, so 1.0 equals 1.0.0, and 0.1 is below 0.1.1 because its
    // third part is taken as 0.
    EXPECT_EQ(DataPackValidator::compareVersions(q("1.0"), q("1.0.0")), 0);
    EXPECT_EQ(DataPackValidator::compareVersions(q("0.1.0-dev"), q("0.1.0")), 0);
    EXPECT_LT(DataPackValidator::compareVersions(q("0.1"), q("0.1.1")), 0);
}

TEST(DataPackVersions, SafeRelativePaths) {
    // Spaces within a component are allowed, and so are hidden folders and Korean names.
    for (const char* p : {"a", "a/b/c.json", "가/나.png", ".hidden/x", "a b/c"}) EXPECT_TRUE(DataPackValidator::isSafeRelativePath(q(p))) << p;
    // Every component has to be non-empty, other than . and .., and free of white space at either
    // end. That includes the wide space U+3000, the control U+0085 and the no-break space U+00A0,
    // which a plain ASCII trim would miss.
    for (const char* p : {"", "/a", "a/", "a//b", "./a", "a/../b", "..", " a", "a ", "a/\tb", "a\u3000/b", "a/b\u0085", "a/\u00A0"})
        EXPECT_FALSE(DataPackValidator::isSafeRelativePath(q(p))) << p;
}

TEST(DataPackValidatedData, ReadsDeclaredFilesAndChecksThemAgain) {
    const PackCopy pack;
    const ValidatedDataPack validated = DataPackValidator().validate(pack.dir());
    const QByteArray asset = pack.read(kAssetPath);
    EXPECT_EQ(DataPackValidator::validatedData(kAssetPath, DataPackFileRole::asset, validated), std::optional(asset));
    // A wrong role or an undeclared path gives nullopt, not an exception. Throwing is kept for a
    // declared file whose state on disk no longer fits its entry.
    EXPECT_FALSE(DataPackValidator::validatedData(kAssetPath, DataPackFileRole::corpus, validated));
    EXPECT_FALSE(DataPackValidator::validatedData(q("assets/other.png"), DataPackFileRole::asset, validated));

    // Each call uses the manifest from the validation above while the file underneath keeps
    // changing, so an error here means that the read checks the disk again and does not rely on
    // the earlier pass.
    auto failure = [&](const QString& path) -> std::optional<DataPackError> {
        try {
            DataPackValidator::validatedData(path, DataPackFileRole::asset, validated);
        } catch (const DataPackError& e) {
            return e;
        }
        return std::nullopt;
    };
    QByteArray changed = asset;
    // Flips the lowest bit of the last byte, for example 0x41 to 0x40. The length stays the same,
    // so only the digest can reveal the change.
    changed[changed.size() - 1] = char(changed.back() ^ 1);
    pack.write(kAssetPath, changed);
    EXPECT_EQ(failure(kAssetPath), std::optional(err(Kind::checksumMismatch, kAssetPath)));
    // One more byte changes the digest too, but the size is what gets reported, so it is checked
    // first.
    pack.write(kAssetPath, asset + "!");
    EXPECT_EQ(failure(kAssetPath), std::optional(err(Kind::byteCountMismatch, kAssetPath)));
    QFile::remove(pack.path(kAssetPath));
    EXPECT_EQ(failure(kAssetPath), std::optional(err(Kind::missingFile, kAssetPath)));
    // The removal above also frees the name, since symlink fails when the path already exists. A
    // link that took the file's place after validation is refused under the declared relative
    // path.
    symlinkAt(pack.path(kCorpusPath), pack.path(kAssetPath));
    EXPECT_EQ(failure(kAssetPath), std::optional(err(Kind::unsafePath, kAssetPath)));
}

TEST(DataPackValidatedData, LooksUpCanonicallyButOpensTheDeclaredName) {
    const PackCopy pack;
    pack.writeDeclared(kNfcName, "그림 파일");
    const ValidatedDataPack validated = DataPackValidator().validate(pack.dir());
    // The lookup uses the decomposed spelling while the manifest and the disk hold the composed
    // one. Opening the requested name would find nothing on Linux, so getting the bytes back shows
    // that the declared spelling is the one opened.
    EXPECT_EQ(DataPackValidator::validatedData(kNfdName, DataPackFileRole::asset, validated), std::optional(QByteArray("그림 파일")));
}
