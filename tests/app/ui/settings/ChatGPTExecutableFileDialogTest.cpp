// The chooser of the Codex program: its window names the choice, shows the message above the
// files, takes one existing file, and answers the chosen path or nothing when cancelled.
#include "app/ui/settings/ChatGPTExecutableFileDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qm;

namespace {

const QString kTitle = QStringLiteral("ChatGPT 또는 Codex 선택");
const QString kMessage = QStringLiteral("설치된 codex 실행 파일을 선택하세요.");

// Acts on the modal chooser once it is shown.
void whenShown(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

}  // namespace

TEST(ChatGPTExecutableFileDialog, ShowsTheTitleAndMessageAndTakesOneExistingFile) {
    const auto dialog = ChatGPTExecutableFileDialog::make(kTitle, kMessage, nullptr);
    EXPECT_EQ(dialog->windowTitle(), kTitle);
    EXPECT_EQ(dialog->accessibleName(), kTitle);
    const auto* message = dialog->findChild<QLabel*>(QStringLiteral("chatGPTExecutablePanel.message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), kMessage);
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    QFileDialog* files = ChatGPTExecutableFileDialog::panel(*dialog);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(files->labelText(QFileDialog::Reject), QStringLiteral("취소"));
    EXPECT_FALSE(files->accessibleName().isEmpty());
}

TEST(ChatGPTExecutableFileDialog, AnswersTheChosenFileOrNothing) {
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/codex");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    ChatGPTExecutableFileDialog chooser;

    whenShown([program](QDialog& d) {
        QFileDialog* files = ChatGPTExecutableFileDialog::panel(d);
        files->setDirectory(QFileInfo(program).absolutePath());
        files->selectFile(program);
        static_cast<QDialog*>(files)->accept();  // the panel's own accept checks the file
    });
    EXPECT_EQ(chooser.chooseExecutable(kTitle, kMessage), program);

    whenShown([](QDialog& d) { static_cast<QDialog*>(ChatGPTExecutableFileDialog::panel(d))->reject(); });
    EXPECT_EQ(chooser.chooseExecutable(kTitle, kMessage), std::nullopt);
}
