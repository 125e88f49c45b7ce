// zrregister: registers the IrDA stack library in the registration store (or, with
// --unregister, removes it), by loading it and running its own entry point, so that ZRKESTRIX
// can create the stack object by its ProgID. The build runs it after linking the library, into a
// store inside the build tree; scripts/run.sh runs it into the store that ZRKESTRIX reads before
// starting it.
//
//   zrregister [--unregister] [--store FILE] LIBRARY
//
// --store writes into FILE instead of the store ZRKESTRIX reads (the one ZR_COM_REGISTRY names,
// else ~/.config/ZR Kestrix/registry.ini). A registration that ZRKESTRIX would refuse to use
// (the store or the library where another account could change it) is done, with a warning.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <QFile>
#include <QString>

#include "ZandrellIrDA/ServerExports.h"
#include "platform/ComRegistry.h"
#include "platform/TrustedFile.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: zrregister [--unregister] [--store FILE] LIBRARY\n");
    return 2;
}

// Says now, rather than when the user connects, that ZRKESTRIX will refuse this registration.
void warnIfRefused(const std::string& library) {
    const QString store = platform::comRegistryFilePath();
    if (const QString why = platform::LookUpInprocServer(QLatin1String(ZandrellIrDA::kProgID)).storeRefusal; !why.isEmpty())
        std::fprintf(stderr, "zrregister: warning: ZRKESTRIX will not read %s: it %s\n", qPrintable(store), qPrintable(why));
    const platform::TrustedFile checked(QFile::decodeName(library.c_str()));
    if (!checked.isOpen())
        std::fprintf(stderr, "zrregister: warning: ZRKESTRIX will not load %s: it %s\n", library.c_str(), qPrintable(checked.refusal()));
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--unregister") == 0) {
            unregister = true;
        } else if (std::strcmp(argv[i], "--store") == 0 && i + 1 < argc) {
            // The library reads the store's place from the environment (it has its own copy of
            // the store code).
            setenv(platform::kComRegistryVariable, argv[++i], 1);
        } else if (argv[i][0] == '-' || library) {
            return usage();
        } else {
            library = argv[i];
        }
    }
    if (!library) return usage();

    // Loaded by its full path, so that the path it registers is the full path.
    char* fullPath = realpath(library, nullptr);
    if (!fullPath) {
        std::fprintf(stderr, "zrregister: %s: no such library\n", library);
        return 1;
    }
    const std::string path(fullPath);
    free(fullPath);

    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "zrregister: %s\n", dlerror());
        return 1;
    }
    const char* symbol = unregister ? ZandrellIrDA::kDllUnregisterServerSymbol : ZandrellIrDA::kDllRegisterServerSymbol;
    auto entry = reinterpret_cast<ZandrellIrDA::DllRegisterServerFn>(dlsym(handle, symbol));
    if (!entry) {
        std::fprintf(stderr, "zrregister: %s has no %s\n", path.c_str(), symbol);
        return 1;
    }
    const ZandrellIrDA::HRESULT hr = entry();
    if (ZandrellIrDA::Failed(hr)) {
        std::fprintf(stderr, "zrregister: %s failed (0x%08X)\n", symbol, unsigned(hr));
        return 1;
    }
    std::printf("zrregister: %s %s\n", unregister ? "unregistered" : "registered", path.c_str());
    if (!unregister) warnIfRefused(path);
    return 0;
}
