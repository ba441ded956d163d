// The generated sermon file (tools/sermon_document_gen.py) says what a pastor's file says:
// a font of its own for Western and Asian text, formatted runs, and the paragraphs the round
// trips work on, read as the saved-file comparison reads any file Writer saves.
#include "SavedDocument.h"
#include "host-automation/richtext/ZipArchive.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace qm::test;

namespace {

const QString kSumLine = QString::fromUtf8("합계 1234567원 그리고  두  칸 공백.");

SavedDocument sermonFile(const char* name) {
    QString why;
    const auto d = SavedDocument::read(QStringLiteral(QM_SERMON_DOCUMENTS "/") + QLatin1String(name), &why);
    EXPECT_TRUE(d) << why.toStdString();
    return d.value_or(SavedDocument{});
}

}  // namespace

TEST(SermonDocument, ItsTextAndFontsAreTheSermonsInBothFormats) {
    struct Row {
        const char* file;
        double asianSize;  // a Word file has one size for both
    };
    for (const Row& row : {Row{"sermon.odt", 10.5}, Row{"sermon.docx", 12}}) {
        SCOPED_TRACE(row.file);
        const SavedDocument d = sermonFile(row.file);
        const QString& text = d.text();
        ASSERT_EQ(qsizetype(d.looks().size()), text.size());
        const qsizetype sum = text.indexOf(kSumLine);
        ASSERT_GE(sum, 0);
        CharacterLook body;
        body.westernFamily = body.asianFamily = QStringLiteral("NanumMyeongjo");
        body.westernSize = 12;
        body.asianSize = row.asianSize;
        body.colour = QStringLiteral("auto");
        for (qsizetype i = sum; i < sum + kSumLine.size(); ++i) EXPECT_EQ(d.looks()[size_t(i)], body) << i;
        // The bold, the red and the underlined run.
        const qsizetype bold = text.indexOf(QString::fromUtf8("요한복음 1장 16절입니다. 은혜"));
        ASSERT_GE(bold, 0);
        EXPECT_TRUE(d.looks()[size_t(bold)].asianBold);
        const qsizetype red = text.indexOf(QString::fromUtf8("은혜 위에 은혜라는"));
        ASSERT_GE(red, 0);
        EXPECT_EQ(d.looks()[size_t(red)].colour, QStringLiteral("#c00000"));
        const qsizetype underlined = text.indexOf(QString::fromUtf8("천천히"));
        EXPECT_EQ(d.looks()[size_t(underlined)].underline, 1);
        // Headings, the list, the table and empty lines are there.
        EXPECT_TRUE(text.contains(QString::fromUtf8("\n말씀의 자리\n")));
        EXPECT_TRUE(text.contains(QString::fromUtf8("\n값없이 주시는 은혜\n날마다 새로운 은혜\n함께 나누는 은혜\n")));
        EXPECT_TRUE(text.contains(QString::fromUtf8("\n구분\n내용\n찬송\n새찬송가 305장\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\n\n")));
        EXPECT_GE(text.count(QStringLiteral("  ")), 12);
    }
}

// The comparison sets aside what a save writes differently for the same document and nothing else.
TEST(SermonDocument, ACopyIsTheSameDocumentAndAChangedCharacterIsFound) {
    const SavedDocument a = sermonFile("sermon.odt");
    EXPECT_TRUE(partDifferences(a, a).isEmpty());
    SavedDocument b = a;
    const qsizetype sum = b.m_text.indexOf(kSumLine);
    ASSERT_GE(sum, 0);
    b.m_looks[size_t(sum)].asianFamily = QStringLiteral("DejaVu Serif");
    b.m_parts[QStringLiteral("styles.xml")] += QStringLiteral("\n<style:default-page-layout/>");
    const QStringList looks = changedLooks(a, b);
    ASSERT_EQ(looks.size(), 1) << looks.join(u'\n').toStdString();
    EXPECT_TRUE(looks.front().contains(QStringLiteral("DejaVu Serif")));
    EXPECT_FALSE(partDifferences(a, b).isEmpty());
}

// Writer writes a table's and its columns' widths once its layout has measured the table: a
// later save that has them where the earlier one had none is the same document. Widths that
// change, go, or come with anything else are differences.
TEST(SermonDocument, TableWidthsWriterAddsOnceItLaidTheTableOutAreNoDifference) {
    QFile file(QStringLiteral(QM_SERMON_DOCUMENTS "/sermon.odt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto entries = qm::ZipArchive::read(file.readAll());
    ASSERT_TRUE(entries);
    QTemporaryDir folder;
    int written = 0;
    // The sermon file with its content part's widths and table alignment as given.
    const auto withContent = [&](const QByteArray& tableWidth, const QByteArray& columnWidth, const QByteArray& align) {
        std::vector<qm::ZipArchive::Entry> copy = *entries;
        for (auto& e : copy) {
            if (e.name != u"content.xml") continue;
            EXPECT_EQ(e.data.count(R"(<style:table-properties style:width="17cm" table:align="margins"/>)"), 1);
            EXPECT_EQ(e.data.count(R"(<style:table-column-properties style:column-width="8.5cm"/>)"), 1);
            e.data.replace(R"(<style:table-properties style:width="17cm" table:align="margins"/>)",
                           "<style:table-properties" + tableWidth + " table:align=\"" + align + "\"/>");
            e.data.replace(R"(<style:table-column-properties style:column-width="8.5cm"/>)",
                           "<style:table-column-properties" + columnWidth + "/>");
        }
        const QString path = folder.filePath(QStringLiteral("%1.odt").arg(++written));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(qm::ZipArchive::write(copy)) > 0);
        out.close();
        QString why;
        const auto d = SavedDocument::read(path, &why);
        EXPECT_TRUE(d) << why.toStdString();
        return d.value_or(SavedDocument{});
    };
    const QByteArray table = R"( style:width="17cm")", column = R"( style:column-width="8.5cm")";
    const SavedDocument unmeasured = withContent({}, {}, "margins");
    const SavedDocument measured = withContent(table, column, "margins");
    ASSERT_FALSE(unmeasured.parts().empty());
    ASSERT_NE(unmeasured.parts(), measured.parts()) << "the widths are not in the compared parts";
    struct Row {
        const char* name;
        SavedDocument before, after;
        bool same;
    };
    const Row rows[] = {
        {"both widths come", unmeasured, measured, true},
        {"the table's width comes", unmeasured, withContent(table, {}, "margins"), true},
        {"a column's width comes", unmeasured, withContent({}, column, "margins"), true},
        {"the widths go", measured, unmeasured, false},
        {"the table's width changes", measured, withContent(R"( style:width="16cm")", column, "margins"), false},
        {"the column's width changes", measured, withContent(table, R"( style:column-width="8cm")", "margins"), false},
        {"the widths come with another alignment", unmeasured, withContent(table, column, "center"), false},
    };
    for (const Row& row : rows) {
        const QStringList differences = partDifferences(row.before, row.after);
        EXPECT_EQ(differences.isEmpty(), row.same) << row.name << '\n'
                                                   << differences.join(u'\n').toStdString();
    }
}
