#pragma once
// The sermon screen's three materials as the desktop round trips put them into a host: what
// the user types and presses, the status line afterwards and the lines that arrive (the
// built-in data's texts, tools/sermon_data_gen.py, as the application lays them out).
#include "AppUnderTest.h"
#include "WriterUnderTest.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>

namespace qm::test {


inline const QString kUsersClipboard = QString::fromUtf8("사용자가 복사해 둔 글");
// The hosts as the application's texts and buttons name them.
inline const QString kWriterName = QStringLiteral("LibreOffice Writer");
inline const QString kTestHostName = QStringLiteral("Quillmere Test Host");
// The default sermon font on a Debian machine (the design's own families are not installed).
inline const QString kFont = QStringLiteral("Noto Serif CJK KR");

// The built-in data's texts (tools/sermon_data_gen.py), as the application lays them out.
inline const QStringList kPassage{QString::fromUtf8("[개역한글 · 요한복음 3장 16절]"),
                                  QString::fromUtf8("16.\t요한복음 3장 16절 본문 자리")};
inline const QStringList kReading{
    QString::fromUtf8("[교독문 1번] 교독문 1번 제목 자리"), QString::fromUtf8("● 교독문 1번 1행 본문 자리"),
    QString::fromUtf8("○ 교독문 1번 2행 본문 자리"), QString::fromUtf8("● 교독문 1번 3행 본문 자리"),
    QString::fromUtf8("○ 교독문 1번 4행 본문 자리"), QString::fromUtf8("● 교독문 1번 5행 본문 자리"),
    QString::fromUtf8("○ 교독문 1번 6행 본문 자리"), QString::fromUtf8("◑ 교독문 1번 함께 읽는 본문 자리")};
inline const QStringList kHymn{QString::fromUtf8("[찬송가 1장] <찬송가 1장 제목 자리>"),
                               QString::fromUtf8("1장 1절 1행 가사 자리"),
                               QString::fromUtf8("1장 1절 2행 가사 자리"),
                               QString::fromUtf8("1장 1절 3행 가사 자리"),
                               QString::fromUtf8("1장 1절 4행 가사 자리"),
                               QString(),
                               QString::fromUtf8("1장 2절 1행 가사 자리"),
                               QString::fromUtf8("1장 2절 2행 가사 자리"),
                               QString::fromUtf8("1장 2절 3행 가사 자리"),
                               QString::fromUtf8("1장 2절 4행 가사 자리")};

inline const QString kBibleSent = QString::fromUtf8(
    "선택한 성경구절을 개역한글 역본으로 기본서식으로 입력을 요청했습니다. 문서에서 삽입 결과를 확인해 주세요.");
inline const QString kReadingSent =
    QString::fromUtf8("선택한 교독문을 기본서식으로 입력을 요청했습니다. 문서에서 삽입 결과를 확인해 주세요.");
inline const QString kHymnSent =
    QString::fromUtf8("선택한 찬송가 가사를 기본서식으로 입력을 요청했습니다. 문서에서 삽입 결과를 확인해 주세요.");

struct Material {
    QString tab;          // the sermon screen's material tab
    QString field;        // its input field
    QString input;        // what the user types
    QStringList buttons;  // pressed in this order
    QString sent;         // the status line afterwards
    QStringList lines;    // what arrives in the document

    QString button(qsizetype i) const { return buttons.value(i); }
};

// What the user does in Writer before pressing our button, and the line height the inserted
// paragraphs then take: that of the paragraph at the cursor. Writer gives the paragraph left
// after a paste its default settings (single spacing); the user sets the body text style
// (Control+0, 115 %) on it once, and once leaves it.
struct InWriter {
    bool bodyTextStyle;
    bool minimised;
    QString lineHeight;
};

// The three materials as they go into the host of that name (its insert buttons name it).
inline std::vector<Material> materials(const QString& host) {
    const QString insertButton = QString::fromUtf8("%1에 입력").arg(host);
    return {
        {QString::fromUtf8("성경구절"), QString::fromUtf8("성경구절"), QString::fromUtf8("요 3:16"), {insertButton}, kBibleSent, kPassage},
        {QString::fromUtf8("교독문"), QString::fromUtf8("교독문"), QStringLiteral("1"), {insertButton}, kReadingSent, kReading},
        {QString::fromUtf8("찬송가"), QString::fromUtf8("찬송가"), QStringLiteral("1"), {QString::fromUtf8("검색"), QString::fromUtf8("가사 입력")}, kHymnSent, kHymn},
    };
}

inline std::string describe(const std::vector<WriterParagraph>& paragraphs) {
    std::string out;
    for (const auto& p : paragraphs) {
        out += "\"" + p.text.toStdString() + "\"";
        for (auto it = p.attributes.begin(); it != p.attributes.end(); ++it)
            if (it.key() == "family-name" || it.key() == "size" || it.key() == "line-height")
                out += " " + it.key().toStdString() + "=" + it.value().toStdString();
        out += "\n";
    }
    return out;
}

// Opens the sermon screen the way a user does, from the first-run guide on.
inline void openSermonScreen(AppUnderTest& app) {
    app.dismissFirstRunGuide();
    ASSERT_TRUE(app.press(QString::fromUtf8("예배 준비 도우미"))) << "no section button for the sermon screen\n"
                                                                  << app.dump();
    ASSERT_TRUE(app.waitFor(ax::role::TextField, QString::fromUtf8("성경구절"), 60s)) << "the sermon screen did not open";
}

// The user's own clipboard set, then the application started beside the project's test host
// and brought to its sermon screen.
inline void startOnTheSermonScreenBesideTheTestHost(AppUnderTest& app) {
    QGuiApplication::clipboard()->setText(kUsersClipboard);
    const auto appError = app.start({QStringLiteral("QUILLMERE_HOST_PROFILE=test-host")});
    ASSERT_FALSE(appError) << appError->toStdString();
    openSermonScreen(app);
}

// Inserts one material through the screen and waits for its status line.
inline void insert(AppUnderTest& app, const Material& m) {
    SCOPED_TRACE(m.tab.toStdString());
    ASSERT_TRUE(app.press(m.tab)) << "no material tab";
    ASSERT_TRUE(app.setText(m.field, m.input)) << "the field took no text";
    std::optional<QString> before;
    for (qsizetype i = 0; i < m.buttons.size(); ++i) {
        const QString button = m.button(i);
        // Each press ends in a status line of its own; the next one waits for it.
        if (before) {
            ASSERT_TRUE(app.waitForStatus([&](const QString& s) { return s != before; }, 30s) != before);
        }
        before = app.statusLine();
        ASSERT_TRUE(app.press(button)) << button.toStdString() << "\n"
                                       << app.dump();
    }
    // Another new sentence in its place is the failure's message.
    const auto status = app.waitForStatus(
        [&](const QString& s) { return s == m.sent || (s != before && s.endsWith(u'.')); }, 90s);
    ASSERT_TRUE(status) << "no status line";
    ASSERT_EQ(status->toStdString(), m.sent.toStdString());
    // The user's clipboard is theirs again once the operation is over.
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == kUsersClipboard; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
}


}  // namespace qm::test
