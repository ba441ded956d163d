// A road changes nothing but the text it writes. The pastor's own sermon file (a default font
// of its own for Western and Asian text, headings with outline numbers, a numbered list, a
// table, formatted runs; tools/sermon_document_gen.py), as .odt and as .docx, opened in Writer
// as a Debian desktop opens it; the real quillmere binary with empty settings beside it. Writer
// saves the file before anything happens, then after each road: every character the road did
// not write looks as it did (Western and Asian family and size, weight, slant, colour,
// underline, read from the saved file), and after Writer's own undo the saved file is the
// document it was (content and styles).
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "SavedDocument.h"
#include "SermonMaterials.h"
#include "WriterUnderTest.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace {

const QString kEmptyLineBefore = QString::fromUtf8("오늘 우리가 함께 읽을 말씀은 요한복음 1장 16절입니다.");
const QString kSumLine = QString::fromUtf8("합계 1234567원 그리고  두  칸 공백.");
const QStringList kThreeLines{QString::fromUtf8("첫째  문단에는  두 칸 공백이 있습니다."),
                              QString::fromUtf8("둘째  문단도  마찬가지입니다."),
                              QString::fromUtf8("셋째  문단  역시  그렇습니다.")};
// A whole line with a bold red run and an underlined blue word, found nowhere else.
const QString kBlessing = QString::fromUtf8("주님의 은혜가 우리 가운데 늘 함께하십니다.");
// The style of the empty line under kEmptyLineBefore, as Writer's save names it in each format
// (the .docx's "Body Text" is Writer's "Text Body", saved by that name).
QString emptyLineStyle(const char* format) {
    return QLatin1String(format) == QLatin1String("odt") ? QStringLiteral("Text_20_body") : QStringLiteral("TextBody");
}

// The named style of the paragraph that follows `text` in the saved file; empty when no
// paragraph follows it.
QString styleOfParagraphAfter(const SavedDocument& d, const QString& text) {
    const qsizetype at = d.text().indexOf(text + u'\n');
    if (at < 0) return {};
    const qsizetype paragraph = d.text().left(at + text.size() + 1).count(u'\n');
    return size_t(paragraph) < d.paragraphStyles().size() ? d.paragraphStyles()[size_t(paragraph)] : QString();
}

const QString kReviewedSent = QString::fromUtf8(
    "현재 선택한 원문에 수정 결과를 보냈습니다. LibreOffice Writer에서 결과를 확인해 주세요. "
    "되돌리기는 LibreOffice Writer의 실행 취소를 사용하세요.");

class WriterFidelity : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
        m_lock.emplace();
        file = m_folder.filePath(QString::fromUtf8("설교.") + QLatin1String(GetParam()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SERMON_DOCUMENTS "/sermon.") + QLatin1String(GetParam()), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        const auto writerError = writer.startWith(file);
        ASSERT_FALSE(writerError) << writerError->toStdString();
        const auto detached = writer.notBelowAParentlessFrame();
        ASSERT_FALSE(detached) << "not the state a desktop start leaves: " << detached->toStdString();
        QString why;
        const auto saved = writer.saveSettled(file, &why);
        ASSERT_TRUE(saved) << why.toStdString();
        original = *saved;
        ASSERT_TRUE(original.text().contains(kSumLine));

        QGuiApplication::clipboard()->setText(kUsersClipboard);
        const auto appError = app.start();
        ASSERT_FALSE(appError) << appError->toStdString();
        app.dismissFirstRunGuide();
    }

    void bringUsForward() {
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    }

    // The caret at the start of the paragraph with this text; selected to its end when asked.
    void caretTo(const QString& paragraph, bool select) {
        ASSERT_TRUE(writer.caretToParagraph(paragraph, original.text().section(u'\n', 0, 0)))
            << "no paragraph \"" << paragraph.toStdString() << "\"; the caret is in \""
            << writer.focusedParagraph().value_or(QStringLiteral("<none>")).toStdString() << "\"";
        if (select) { ASSERT_TRUE(writer.key(XK_End, false, true)); }
    }

    // The caret on the empty line under kEmptyLineBefore, and our window in front of Writer.
    void caretToTheEmptyLine() {
        caretTo(kEmptyLineBefore, false);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(writer.key(XK_Down, true));
        ASSERT_TRUE(pumpUntil([&] { return writer.focusedParagraph() == QString(); }, 10s)) << "not on the empty line";
        bringUsForward();
    }

    QString statusAfter(const std::function<void()>& act, const QString& expected) {
        return app.statusAfter(act, expected, 120s);
    }

    bool clipboardIsTheUsers() const {
        return pumpUntil([] { return QGuiApplication::clipboard()->text() == kUsersClipboard; }, 10s);
    }

    // After the road: what Writer saves holds `written` and keeps the look of every character
    // the road did not write. Then Writer's undo, `undos` times, and the saved file is the
    // document it was. `checkWritten` looks further at what the road wrote in the saved file.
    void checkRoad(const QString& name, const QString& written, int undos,
                   const std::function<void(const SavedDocument&)>& checkWritten = {}) {
        SCOPED_TRACE(name.toStdString());
        QString why;
        const auto after = writer.save(file, &why);
        ASSERT_TRUE(after) << why.toStdString();
        EXPECT_TRUE(after->text().contains(written)) << "the road's text is not in the saved file";
        const QStringList looks = changedLooks(original, *after);
        EXPECT_TRUE(looks.isEmpty()) << looks.join(u'\n').toStdString();
        if (checkWritten) checkWritten(*after);
        screenshot(QStringLiteral("fidelity-%1-%2").arg(QLatin1String(GetParam()), name));

        ASSERT_TRUE(writer.activate());
        for (int i = 0; i < undos; ++i) ASSERT_TRUE(writer.key(XK_z, true));
        const auto undone = writer.save(file, &why);
        ASSERT_TRUE(undone) << why.toStdString();
        const QStringList differences = partDifferences(original, *undone);
        EXPECT_TRUE(differences.isEmpty()) << "after " << undos << " undo steps:\n"
                                           << differences.join(u'\n').toStdString();
        EXPECT_EQ(undone->text(), original.text());
    }

    std::optional<DesktopLock> m_lock;
    QTemporaryDir m_folder;
    QString file;
    WriterUnderTest writer;
    AppUnderTest app;
    X11RunningApps desktop;
    SavedDocument original;
};

}  // namespace

// The passage, the reading and the hymn, each on the empty line under a paragraph and taken
// back with one undo. The empty line under them keeps its style.
TEST_P(WriterFidelity, MaterialsInsertedOnAnEmptyLineChangeNothingElse) {
    const QString lineStyle = emptyLineStyle(GetParam());
    ASSERT_EQ(styleOfParagraphAfter(original, kEmptyLineBefore).toStdString(), lineStyle.toStdString());
    openSermonScreen(app);
    if (HasFatalFailure()) return;
    for (const Material& m : materials(kWriterName)) {
        caretToTheEmptyLine();
        if (HasFatalFailure()) return;
        insert(app, m);
        if (HasFatalFailure()) return;
        const QString written = m.lines.join(u'\n');
        checkRoad(m.tab, written, 1, [&](const SavedDocument& after) {
            EXPECT_EQ(after.text().count(kEmptyLineBefore + u'\n' + written + u'\n'), 1);
            EXPECT_EQ(styleOfParagraphAfter(after, kEmptyLineBefore + u'\n' + written).toStdString(), lineStyle.toStdString());
        });
        if (HasFatalFailure()) return;
    }
}

// A one-paragraph tool from its card: only the number's commas are new, and every other
// character keeps its look. The paragraph before is of the line's own style, so Writer's paste
// leaves the line's style as it was without a join: one undo step gives the document back.
TEST_P(WriterFidelity, ALocalToolFromItsCardChangesOnlyWhatItChanges) {
    ASSERT_TRUE(app.press(QString::fromUtf8("수정 도구"))) << app.dump();
    app.press(QString::fromUtf8("숫자"), 2s);
    caretTo(kSumLine, true);
    if (HasFatalFailure()) return;
    bringUsForward();
    if (HasFatalFailure()) return;
    const QString done = QString::fromUtf8("✅ 숫자 천 단위 쉼표 완료");
    EXPECT_EQ(statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("숫자 천 단위 쉼표"))) << app.dump(); }, done)
                  .toStdString(),
              done.toStdString());
    EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
    checkRoad(QStringLiteral("commas"), QString::fromUtf8("합계 1,234,567원 그리고  두  칸 공백."), 1);
}

// A tool over three selected paragraphs and one over the whole document (Control+A), from the
// menu item's shortcut: the double spaces of each go, and every other character keeps its
// look. The pasted paragraph before the last is of the last one's style, so Writer's paste
// leaves that style without a join: each write is one undo step.
TEST_P(WriterFidelity, LocalToolsOverThreeAndAllParagraphsChangeOnlyWhatTheyChange) {
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    const auto collapse = [&] {
        bringUsForward();
        if (::testing::Test::HasFatalFailure()) return QString();
        return statusAfter([&] { ASSERT_TRUE(keyboard->postKey(XK_l, {true, false, true})); }, kReviewedSent);
    };
    {
        caretTo(kThreeLines[0], false);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(writer.key(XK_Down, false, true));
        ASSERT_TRUE(writer.key(XK_Down, false, true));
        ASSERT_TRUE(writer.key(XK_End, false, true));
        EXPECT_EQ(collapse().toStdString(), kReviewedSent.toStdString());
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        QStringList collapsed;
        for (const QString& line : kThreeLines) collapsed << QString(line).replace(QStringLiteral("  "), QStringLiteral(" "));
        checkRoad(QStringLiteral("three-paragraphs"), collapsed.join(u'\n'), 1);
        if (HasFatalFailure()) return;
    }
    {
        ASSERT_TRUE(writer.activate());
        ASSERT_TRUE(writer.key(XK_a, true));
        EXPECT_EQ(collapse().toStdString(), kReviewedSent.toStdString());
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        checkRoad(QStringLiteral("whole-document"), QString::fromUtf8("합계 1234567원 그리고 두 칸 공백."), 1);
    }
}

// A line of the sermon saved as a template from Writer's selection, pasted from its card on
// the empty line: it arrives looking as it does in the sermon, and every other character keeps
// its look. The template is a copy of part of a paragraph, pasted onto an empty line of the
// same style as the one before it: Writer's own join keeps that style, so no closing paragraph
// and no join of ours are needed, and one undo step gives the document back.
TEST_P(WriterFidelity, ATemplatePastedFromItsCardChangesNothingElse) {
    const qsizetype source = original.text().indexOf(u'\n' + kBlessing + u'\n') + 1;
    ASSERT_GT(source, 0);
    ASSERT_TRUE(original.looks()[size_t(source)].westernBold && original.looks()[size_t(source)].asianBold)
        << "the line's first run is not bold: " << original.looks()[size_t(source)].describe().toStdString();
    caretTo(kBlessing, true);
    if (HasFatalFailure()) return;
    bringUsForward();
    if (HasFatalFailure()) return;
    // The window opens on the template screen with its first folder chosen.
    ASSERT_TRUE(app.press(QString::fromUtf8("선택 영역 저장"), 60s)) << app.dump();
    ASSERT_TRUE(app.setText(QString::fromUtf8("템플릿 이름"), QString::fromUtf8("축도")));
    const QString saved = QString::fromUtf8("✅ 축도에 선택 영역과 서식을 저장했습니다.");
    // Without the template there is no card to press.
    ASSERT_EQ(statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("저장"))); }, saved).toStdString(),
              saved.toStdString());
    EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();

    caretToTheEmptyLine();
    if (HasFatalFailure()) return;
    const QString pasted = QString::fromUtf8("축도 · 문서에서 삽입 결과를 확인해 주세요.");
    EXPECT_EQ(statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("축도, LibreOffice Writer에 템플릿 붙이기"))) << app.dump(); },
                          pasted)
                  .toStdString(),
              pasted.toStdString());
    EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
    // The line stands further down as well: the line above it says it is the pasted one.
    const QString written = kEmptyLineBefore + u'\n' + kBlessing + u'\n';
    checkRoad(QStringLiteral("template"), written, 1, [&](const SavedDocument& after) {
        const qsizetype at = after.text().indexOf(written) + kEmptyLineBefore.size() + 1;
        ASSERT_GT(at, kEmptyLineBefore.size());
        for (qsizetype i = 0; i < kBlessing.size(); ++i) {
            const CharacterLook& was = original.looks()[size_t(source + i)];
            const CharacterLook& now = after.looks()[size_t(at + i)];
            EXPECT_TRUE(now == was) << "'" << QString(kBlessing[i]).toStdString() << "' (" << i << "): " << was.describe().toStdString()
                                    << " → " << now.describe().toStdString();
        }
    });
}

#ifdef QM_GENERATED_PACK
// The data pack (tools/vantor_pack_gen.py small) opened while we run, a sentence of sermon 1
// found in its collection by its words and quoted on the empty line: the sentence and its
// citation arrive above the empty line, which stays, and every other character keeps its look.
// Like every material, one undo step.
TEST_P(WriterFidelity, ACorwellQuotationOnAnEmptyLineChangesNothingElse) {
    ASSERT_TRUE(app.openWithRunningApp(QStringLiteral(QM_GENERATED_PACK)));
    const QString installed = QString::fromUtf8("반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.");
    ASSERT_EQ(app.waitForStatus([&](const QString& s) { return s == installed; }, 90s).value_or(QString()).toStdString(),
              installed.toStdString());
    bringUsForward();
    if (HasFatalFailure()) return;
    openSermonScreen(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.press(QString::fromUtf8("코웰 설교"))) << app.dump();
    ASSERT_TRUE(app.setText(QString::fromUtf8("코웰 설교 검색어"), QString::fromUtf8("코웰 설교 1편 3쪽")));
    // The search finds the words in many sermons; the page's own sentence comes first.
    const QString found =
        statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("내용 검색"))) << app.dump(); }, QString());
    ASSERT_TRUE(found.startsWith(QString::fromUtf8("코웰 설교 본문에서 ")) &&
                found.endsWith(QString::fromUtf8("개의 결과를 찾았습니다.")))
        << found.toStdString();

    caretToTheEmptyLine();
    if (HasFatalFailure()) return;
    const QString sent =
        QString::fromUtf8("선택한 코웰 설교 인용을 기본서식으로 입력을 요청했습니다. 문서에서 삽입 결과를 확인해 주세요.");
    EXPECT_EQ(statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("LibreOffice Writer에 인용"), 60s)) << app.dump(); },
                          sent)
                  .toStdString(),
              sent.toStdString());
    EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
    const QStringList quoted{QString::fromUtf8("코웰 설교 1편 3쪽 본문 자리입니다."),
                             QString::fromUtf8("[코웰설교 1번 <코웰 설교 1편 제목 자리(요 3:16)>]")};
    checkRoad(QStringLiteral("corwell"), kEmptyLineBefore + u'\n' + quoted.join(u'\n') + QStringLiteral("\n\n"), 1);
}
#endif

INSTANTIATE_TEST_SUITE_P(Sermon, WriterFidelity, ::testing::Values("odt", "docx"),
                         [](const auto& info) { return std::string(info.param); });
