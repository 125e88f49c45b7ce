// zrregister: registers the IrDA stack library in the registration store (or, with
// --unregister, removes it), by loading it and running its own entry point, so that ZRKESTRIX
// can create the stack object by its ProgID. The build runs it after linking the library, and
// scripts/run.sh before starting ZRKESTRIX.
//
//   zrregister [--unregister] [--store FILE] LIBRARY
//
// --store writes into FILE instead of the user's registration store.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ZandrellIrDA/ServerExports.h"
#include "platform/ComRegistry.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: zrregister [--unregister] [--store FILE] LIBRARY\n");
    return 2;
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
    return 0;
}
