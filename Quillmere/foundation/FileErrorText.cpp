/*
 * Turns errno values into Korean sentences for the user. Codes that mean much the same to a user
 * share one sentence, and unlisted codes show their number. The storage variant rewords three
 * codes and passes the rest on to the general function.
 */
#include "foundation/FileErrorText.h"

#include "foundation/FallbackText.h"

#include <cerrno>

namespace qm::files {

QString koreanReason(int e) {
    switch (e) {
    case EACCES:
    case EPERM: return QStringLiteral("접근 권한이 없습니다.");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("저장 공간이 부족합니다.");
    case EROFS: return QStringLiteral("읽기 전용 저장소입니다.");
    case EEXIST:
    case ENOTEMPTY: return QStringLiteral("같은 이름의 항목이 이미 있습니다.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("파일이나 폴더를 찾지 못했습니다.");
    case EISDIR: return QStringLiteral("파일이 아니라 폴더입니다.");
    case ELOOP: return QStringLiteral("바로 가기(링크)는 열지 않습니다.");
    case EFBIG: return QStringLiteral("파일이 너무 큽니다.");
    case ENOMEM: return outOfMemoryText();
    case EMFILE:
    case ENFILE: return QStringLiteral("열린 파일이 너무 많습니다.");
    case ENAMETOOLONG: return QStringLiteral("경로가 너무 깁니다.");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("다른 프로그램이 사용 중입니다.");
    case EXDEV: return QStringLiteral("서로 다른 저장 장치 사이에서는 옮길 수 없습니다.");
    case EIO: return QStringLiteral("저장 장치에서 입출력 오류가 났습니다.");
    // The file helpers refuse anything but a regular file (a pipe, a device, a socket) with EINVAL.
    case EINVAL:
    case ENXIO:
    case ESPIPE: return QStringLiteral("일반 파일이 아닙니다. 파이프나 장치가 아닌 파일을 선택해 주세요.");
    case EPIPE: return QStringLiteral("받는 쪽이 닫혀 쓰지 못했습니다.");
    case EOPNOTSUPP: return QStringLiteral("이 저장소에서는 할 수 없는 작업입니다.");
    case ESTALE:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case ENOTCONN: return QStringLiteral("네트워크 저장소에 연결할 수 없습니다.");
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so it is covered here, and a case of its
    // own would not compile.
    case EAGAIN: return QStringLiteral("파일이 잠시 사용 중입니다. 잠시 후 다시 시도해 주세요.");
    default: return QStringLiteral("시스템 오류가 발생했습니다(오류 번호 %1).").arg(e);
    }
}

// The general sentence for these codes asks the user to choose another file. This one only states
// what occupies the name, for places where the user made no choice.
QString koreanStorageReason(int e) {
    if (e == EINVAL || e == ENXIO || e == ESPIPE)
        return QStringLiteral("일반 파일이 아니라 파이프나 장치가 그 이름에 놓여 있습니다.");
    return koreanReason(e);
}

}  // namespace qm::files
