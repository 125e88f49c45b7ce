#include "platform/TrustedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <QFile>
#include <QStringList>

namespace platform {
namespace {

// An open descriptor, closed when it goes.
class OpenFd {
public:
    explicit OpenFd(int fd = -1) : fd_(fd) {}
    ~OpenFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;
    OpenFd& operator=(OpenFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool ownerTrusted(const struct stat& st) { return st.st_uid == 0 || st.st_uid == geteuid(); }
bool othersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Why the open folder `shown` may not lead to the file; empty when it may. A folder that others
// may write but that has the sticky bit (as /tmp) lets nobody but an entry's owner rename or
// remove it: what lies below it is still safe, because every folder and the file below are
// themselves checked to belong to root or to us.
QString folderRefusal(int fd, const QString& shown) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return QStringLiteral("cannot be checked: ") + errorText(errno);
    if (!ownerTrusted(st)) return QStringLiteral("is in a folder owned by another user: ") + shown;
    if (othersMayWrite(st) && (st.st_mode & S_ISVTX) == 0)
        return QStringLiteral("is in a folder that other users may write: ") + shown;
    return QString();
}

// Why the folder `name` in `dir` could not be opened, told by what is there.
QString folderOpenRefusal(int dir, const QByteArray& name, const QString& shown, int error) {
    if (error == ENOENT) return QStringLiteral("does not exist");
    struct stat st {};
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return QStringLiteral("passes through the symbolic link ") + shown;
        if (!S_ISDIR(st.st_mode)) return QStringLiteral("is below something that is not a folder: ") + shown;
    }
    return QStringLiteral("cannot be opened: ") + errorText(error);
}

// Why the open file may not be used; empty when it may.
QString fileRefusal(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return QStringLiteral("cannot be checked: ") + errorText(errno);
    if (!S_ISREG(st.st_mode)) return QStringLiteral("is not a regular file");
    if (!ownerTrusted(st)) return QStringLiteral("is owned by another user");
    if (othersMayWrite(st)) return QStringLiteral("may be written by other users");
    return QString();
}

// Opens the file at `path` as the class comment says; on refusal returns -1 and sets `refusal`.
int openChecked(const QString& path, QString& refusal) {
    if (!path.startsWith('/')) {
        refusal = QStringLiteral("is not an absolute path");
        return -1;
    }
    const QStringList names = path.split('/', Qt::SkipEmptyParts);
    if (names.contains(QStringLiteral(".")) || names.contains(QStringLiteral(".."))) {
        refusal = QStringLiteral("is not a plain path");
        return -1;
    }
    if (names.isEmpty()) {
        refusal = QStringLiteral("is not a regular file");
        return -1;
    }

    OpenFd folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        refusal = QStringLiteral("cannot be opened: ") + errorText(errno);
        return -1;
    }
    if (refusal = folderRefusal(folder.get(), QStringLiteral("/")); !refusal.isEmpty()) return -1;

    QString shown;
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        shown += '/' + names[i];
        const QByteArray name = QFile::encodeName(names[i]);
        OpenFd next(::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            refusal = folderOpenRefusal(folder.get(), name, shown, errno);
            return -1;
        }
        if (refusal = folderRefusal(next.get(), shown); !refusal.isEmpty()) return -1;
        folder = std::move(next);
    }

    // Looked at before it is opened, so a device or a pipe is never opened at all; the open
    // file is then checked again, as that is what counts.
    const QByteArray name = QFile::encodeName(names.last());
    struct stat st {};
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        refusal = errno == ENOENT ? QStringLiteral("does not exist") : QStringLiteral("cannot be opened: ") + errorText(errno);
        return -1;
    }
    if (S_ISLNK(st.st_mode)) {
        refusal = QStringLiteral("is a symbolic link");
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        refusal = QStringLiteral("is not a regular file");
        return -1;
    }
    OpenFd file(::openat(folder.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        refusal = errno == ELOOP ? QStringLiteral("is a symbolic link") : QStringLiteral("cannot be opened: ") + errorText(errno);
        return -1;
    }
    if (refusal = fileRefusal(file.get()); !refusal.isEmpty()) return -1;
    return file.release();
}

}  // namespace

TrustedFile::TrustedFile(const QString& path) { fd_ = openChecked(path, refusal_); }

TrustedFile::~TrustedFile() {
    if (fd_ >= 0) ::close(fd_);
}

QString TrustedFile::procPath() const { return isOpen() ? QStringLiteral("/proc/self/fd/%1").arg(fd_) : QString(); }

bool TrustedFile::isNamedBy(const QString& path) const {
    struct stat open {}, named {};
    return isOpen() && ::fstat(fd_, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace platform
