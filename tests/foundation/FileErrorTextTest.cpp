// The reasons the status line gives for failed file operations: Korean words, never a bare
// error number, also for what a user can really pick (a pipe chosen as a backup file).
#include "foundation/FileErrorText.h"
#include "foundation/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qm;

TEST(FileErrorText, ReasonsForWhatAUserMeets) {
    const struct {
        int error;
        const char* reason;
    } rows[] = {
        {EACCES, "접근 권한이 없습니다."},
        {ENOSPC, "저장 공간이 부족합니다."},
        {EINVAL, "일반 파일이 아닙니다. 파이프나 장치가 아닌 파일을 선택해 주세요."},
        {ENXIO, "일반 파일이 아닙니다. 파이프나 장치가 아닌 파일을 선택해 주세요."},
        {ESTALE, "네트워크 저장소에 연결할 수 없습니다."},
        {EAGAIN, "파일이 잠시 사용 중입니다. 잠시 후 다시 시도해 주세요."},
        {ENOMEM, "메모리가 부족합니다."},
    };
    for (const auto& row : rows) EXPECT_EQ(files::koreanReason(row.error), QString::fromUtf8(row.reason)) << row.error;
}

TEST(FileErrorText, APipeChosenAsAFileGetsAReasonNotANumber) {
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/설정 백업.quillmeresettings";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    try {
        files::readCapped(pipe, 1024);
        FAIL() << "a pipe was read as a file";
    } catch (const files::FileError& e) {
        EXPECT_EQ(files::koreanReason(e.errnoValue()), QStringLiteral("일반 파일이 아닙니다. 파이프나 장치가 아닌 파일을 선택해 주세요."));
    }
}
