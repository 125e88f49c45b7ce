#pragma once
#include <QString>

// A file opened only when no account but this user's and root's could have put it where it is
// or changed it: the check that stands between a path read from a file (the registration
// store, the library it names) and the settings or code taken from it.
//
// - The path is absolute and plain: no "." or ".." folders.
// - Every folder from / down to the file is a real folder (never a symbolic link), owned by
//   root or by this user, and writable by neither its group nor others, unless it has the sticky
//   bit (as /tmp): there others may add names but only an entry's owner may rename or remove it,
//   and every folder and the file below are checked to be root's or this user's.
// - The file itself is opened without following a symbolic link, then checked as it is open:
//   a regular file, owned by root or by this user, writable by neither its group nor others.
//
// The folders are opened one below the other, each checked as it is open, so no one can swap a
// folder between its check and the next step. Hand the checked file on by procPath(), so what
// is read or loaded is the file that was checked.
namespace platform {

class TrustedFile {
public:
    explicit TrustedFile(const QString& path);
    ~TrustedFile();
    TrustedFile(const TrustedFile&) = delete;
    TrustedFile& operator=(const TrustedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // "/proc/self/fd/N": a name of the open file for calls that take a name (dlopen).
    QString procPath() const;
    // Leaves the file open for good: this object no longer closes it.
    void keepOpen() { fd_ = -1; }
    // True while `path` still names the open file.
    bool isNamedBy(const QString& path) const;
    // Why the file was not opened, a phrase to follow its path ("is owned by another user");
    // empty when it is open.
    const QString& refusal() const { return refusal_; }

private:
    int fd_ = -1;
    QString refusal_;
};

}  // namespace platform
