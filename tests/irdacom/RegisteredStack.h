#pragma once
// The stack library as the program finds it: registered by its ProgID in a private registration
// store, with the library's own copy of the port map code reading the program's port map file.
// And what a closed link may leave of it: objects or worker threads still in use, a port still
// open or locked.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ZandrellIrDA/ServerExports.h"
#include "platform/ComRegistry.h"
#include "platform/PortMap.h"
#include "tests/support/PrivateTempDir.h"
#include "tests/support/TempEnvironment.h"

inline const QString kStackLibrary = QStringLiteral(ZR_PROGRAM_FOLDER "/libZandrellIrDA.so");

class RegisteredStack {
public:
    explicit RegisteredStack(const TempEnvironment& env) {
        // The library carries its own copies of the registration store and port map code: both
        // copies find their files through the environment.
        qputenv(platform::kComRegistryVariable, storeDir_.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", env.filePath(QStringLiteral("config")).toLocal8Bit());
        platform::setPortMapFile(env.filePath(QStringLiteral("config/ZR Kestrix/ports.ini")));
        using namespace ZandrellIrDA;
        registered_ = platform::RegisterComClass({kProgID, kVersionIndependentProgID, kCLSID, kClassDescription,
                                                  QFileInfo(kStackLibrary).canonicalFilePath(), kThreadingModel,
                                                  kLIBID});
    }
    ~RegisteredStack() {
        qunsetenv(platform::kComRegistryVariable);
        qunsetenv("XDG_CONFIG_HOME");
    }
    RegisteredStack(const RegisteredStack&) = delete;
    RegisteredStack& operator=(const RegisteredStack&) = delete;

    bool registered() const { return registered_; }

private:
    PrivateTempDir storeDir_;  // the store is read only from a folder no other account may write
    bool registered_ = false;
};

// The library a link window loaded, asked whether anything of it is still in use (S_FALSE while
// a stack object or its worker thread is up, S_OK when none is).
class LoadedStackLibrary {
public:
    LoadedStackLibrary()
        : handle_(dlopen(QFile::encodeName(QFileInfo(kStackLibrary).canonicalFilePath()).constData(),
                         RTLD_NOW | RTLD_NOLOAD)),
          canUnload_(handle_ ? reinterpret_cast<ZandrellIrDA::DllCanUnloadNowFn>(
                                   dlsym(handle_, ZandrellIrDA::kDllCanUnloadNowSymbol))
                             : nullptr) {}
    ~LoadedStackLibrary() {
        if (handle_) dlclose(handle_);
    }
    LoadedStackLibrary(const LoadedStackLibrary&) = delete;
    LoadedStackLibrary& operator=(const LoadedStackLibrary&) = delete;

    bool loaded() const { return canUnload_ != nullptr; }
    ZandrellIrDA::HRESULT canUnloadNow() const { return canUnload_(); }

private:
    void* handle_;
    ZandrellIrDA::DllCanUnloadNowFn canUnload_;
};

// True when nobody holds the port: it opens, and takes an exclusive lock.
inline bool PortFree(const QString& devicePath) {
    const int fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool unlocked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return unlocked;
}
