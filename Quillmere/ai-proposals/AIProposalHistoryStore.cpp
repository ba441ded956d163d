/*
 * Keeps one AI proposal record as JSON on disk and turns failures of the file or its content into
 * AIHistoryError kinds with Korean messages. Loading, saving and removing each resolve a path and
 * pass one lstat check before the file itself is touched. Encoding and decoding both drop the
 * document token, so it does not survive a round trip. Loading keeps its last failure as a
 * message, which a later successful load, save or removal clears, whichever location that call
 * used.
 */
#include "ai-proposals/AIProposalHistoryStore.h"

#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/StaleTemporaries.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

QString description(AIHistoryErrorKind kind) {
    switch (kind) {
    case AIHistoryErrorKind::readFailed:
        return QStringLiteral("최근 AI 기록을 읽지 못했습니다. 저장 위치의 접근 권한을 확인해 주세요.");
    case AIHistoryErrorKind::invalidRecord:
        return QStringLiteral("최근 AI 기록이 손상되어 불러오지 못했습니다. 원본 파일은 보존했습니다.");
    case AIHistoryErrorKind::unexpectedItem:
        return QStringLiteral("AI 기록 저장 위치가 일반 파일이 아닙니다. 해당 항목을 변경하지 않았습니다.");
    case AIHistoryErrorKind::saveFailed:
        return QStringLiteral("최근 AI 기록을 저장하지 못했습니다. 앱을 종료하기 전에 결과를 확인해 주세요.");
    case AIHistoryErrorKind::removeFailed:
        return QStringLiteral("최근 AI 기록을 삭제하지 못했습니다. 저장 위치의 접근 권한을 확인해 주세요.");
    }
    // Reached only by a value that matches no case above; the caller then gets a null string.
    return {};
}

namespace {

using Kind = AIHistoryErrorKind;

// Being noreturn lets switch cases and non-void functions end in a raise without a break or return
// after it.
[[noreturn]] void raise(Kind kind) { throw AIHistoryError(kind); }

}  // namespace

AIProposalHistoryStore::AIProposalHistoryStore(QString supportDirectory)
    : m_path(supportDirectory + QLatin1Char('/') + QLatin1String(fileName)) {}

QString AIProposalHistoryStore::readFailedMessage() { return description(Kind::readFailed); }
QString AIProposalHistoryStore::invalidRecordMessage() { return description(Kind::invalidRecord); }
QString AIProposalHistoryStore::unexpectedItemMessage() { return description(Kind::unexpectedItem); }

QString AIProposalHistoryStore::resolved(const std::optional<QString>& location) const {
    return location ? *location : m_path;
}

// True means a regular file and false means nothing there; everything else leaves as an exception.
// Callers may therefore ignore the result and still rely on the check.
bool AIProposalHistoryStore::isRegularFileIfPresent(const QString& path) const {
    // Only "no such file" means absent; a path through a plain file (ENOTDIR) or any other
    // failure to examine it is a read failure, so nothing is created or replaced there.
    struct stat st;
    // lstat examines a link itself, not its target, so even a link to a regular file ends as
    // unexpectedItem below.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT) return false;
        raise(Kind::readFailed);
    }
    if (S_ISREG(st.st_mode)) return true;
    raise(Kind::unexpectedItem);
}

QByteArray AIProposalHistoryStore::encode(const AIProposalRecord& record) {
    // The token is cleared on a copy because the caller's record may still need it.
    AIProposalRecord copy = record;
    copy.documentToken.reset();
    json::WriteOptions options;
    options.sortKeys = false;  // the fields' own order
    return json::write(copy.toJson(), options);
}

AIProposalRecord AIProposalHistoryStore::decode(const QByteArray& bytes) {
    try {
        const json::JsonValue root = json::parse(bytes);
        AIProposalRecord record = AIProposalRecord::fromJson(json::JsonNode(root));
        // Cleared on reading too, so a token present in the file's JSON never reaches the caller.
        record.documentToken.reset();
        return record;
    } catch (const json::JsonDecodeError&) {
        raise(Kind::invalidRecord);
    }
}

std::optional<AIProposalRecord> AIProposalHistoryStore::load() {
    try {
        auto record = loadChecked();
        // Also runs when there was no file: an absent record is a success, not an error.
        m_lastLoadErrorMessage.reset();
        return record;
    } catch (const AIHistoryError& error) {
        m_lastLoadErrorMessage = error.description();
        return std::nullopt;
    }
}

std::optional<AIProposalRecord> AIProposalHistoryStore::loadChecked(const std::optional<QString>& location) {
    const QString path = resolved(location);
    files::removeStaleTemporaries(path);  // copies of a proposal whose save was cut short
    if (!isRegularFileIfPresent(path)) return std::nullopt;
    QByteArray bytes;
    try {
        // Opened without following links; the size is checked on the open file before reading.
        bytes = files::readCapped(path, m_maxRecordBytes);
    } catch (const files::FileError& error) {
        // The file can change between the lstat and the open, so the errno is sorted again here. A
        // file over the cap counts as an invalid record.
        switch (error.errnoValue()) {
        case EFBIG: raise(Kind::invalidRecord);
        case ELOOP:
        case EISDIR:
        case EINVAL: raise(Kind::unexpectedItem);  // replaced since the check
        case ENOENT: return std::nullopt;          // removed since the check
        default: raise(Kind::readFailed);
        }
    }
    return decode(bytes);
}

void AIProposalHistoryStore::step(SaveStep s) const {
    if (m_stepHook) m_stepHook(s);
}

void AIProposalHistoryStore::writeFile(const QString& path, const QByteArray& bytes) const {
    step(SaveStep::createFolder);
    files::makeDirectories(QFileInfo(path).absolutePath(), 0700);
    files::WriteOptions options;
    options.mode = 0600;
    // Each step is announced before it happens, so a hook that throws stops the save at that
    // point. Folder creation is announced separately above because it precedes the atomic write.
    options.beforeStep = [this](files::AtomicWriteStep s) {
        switch (s) {
        case files::AtomicWriteStep::createTemporary: return step(SaveStep::createTemporary);
        case files::AtomicWriteStep::writeBytes: return step(SaveStep::writeBytes);
        case files::AtomicWriteStep::syncFile: return step(SaveStep::syncFile);
        case files::AtomicWriteStep::replace: return step(SaveStep::replace);
        case files::AtomicWriteStep::syncFolder: return step(SaveStep::syncFolder);
        }
    };
    files::writeAtomically(path, bytes, options);
    files::removeStaleTemporaries(path);
}

void AIProposalHistoryStore::save(const AIProposalRecord& record, const std::optional<QString>& location) {
    const QString path = resolved(location);
    // Called only for its exceptions: a link or folder at the path stops the save before anything
    // is created, while an absent file is fine.
    isRegularFileIfPresent(path);
    try {
        // Encoding and the size check come before any disk work, so a refused record leaves the
        // previous file as it was. With the default cap, 536870912 bytes still pass and one more
        // is refused.
        const QByteArray bytes = encode(record);
        // A file above the cap would be refused at the next start.
        if (bytes.size() > m_maxRecordBytes) raise(Kind::saveFailed);
        writeFile(path, bytes);
    } catch (const files::FileError&) {
        raise(Kind::saveFailed);
    } catch (const std::invalid_argument&) {  // a date the number form cannot hold
        raise(Kind::saveFailed);
    }
    m_lastLoadErrorMessage.reset();
}

void AIProposalHistoryStore::remove(const std::optional<QString>& location, const Remover& remover) {
    const QString path = resolved(location);
    if (isRegularFileIfPresent(path)) {
        try {
            if (remover) {
                remover(path);
            } else if (::unlink(QFile::encodeName(path).constData()) != 0) {
                // Thrown in the form a remover uses, so both ways of removing share the handler
                // below, where ENOENT counts as success.
                throw files::FileError(errno, path, QStringLiteral("cannot remove"));
            }
        } catch (const files::FileError& error) {
            if (error.errnoValue() != ENOENT) raise(Kind::removeFailed);
        }
    }
    m_lastLoadErrorMessage.reset();
}

}  // namespace qm
