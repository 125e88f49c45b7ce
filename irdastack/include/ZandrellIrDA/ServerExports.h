#pragma once
// The entry points the ZandrellIrDA library exports, as every in-process server of the program
// does: registration into the registration store, creation of the object by class id, and
// whether the library may be unloaded. A host loads the library with dlopen and finds them by
// name (the k...Symbol constants) with dlsym.
#include "ZandrellIrDA/IIrDAStack.h"

#define ZANDRELLIRDA_EXPORT __attribute__((visibility("default")))

extern "C" {
// Writes the ProgIDs, the class id, this library's full path, the threading model and the type
// library id into the registration store. S_OK, or E_FAIL when the store cannot be written.
ZANDRELLIRDA_EXPORT ZandrellIrDA::HRESULT DllRegisterServer();
// Removes what DllRegisterServer wrote. S_OK, or E_FAIL when the store cannot be written.
ZANDRELLIRDA_EXPORT ZandrellIrDA::HRESULT DllUnregisterServer();
// Creates a new object of the class `clsid` ("{...}", any case) holding one reference for the
// caller: S_OK; CLASS_E_CLASSNOTAVAILABLE for any other class; E_POINTER for a null argument.
ZANDRELLIRDA_EXPORT ZandrellIrDA::HRESULT DllGetClassObject(const char* clsid, ZandrellIrDA::IIrDAStack** object);
// S_OK when no object and no worker thread of the library is alive, else S_FALSE.
ZANDRELLIRDA_EXPORT ZandrellIrDA::HRESULT DllCanUnloadNow();
}

namespace ZandrellIrDA {

using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const char* clsid, IIrDAStack** object);
using DllCanUnloadNowFn = HRESULT (*)();

inline constexpr char kDllRegisterServerSymbol[] = "DllRegisterServer";
inline constexpr char kDllUnregisterServerSymbol[] = "DllUnregisterServer";
inline constexpr char kDllGetClassObjectSymbol[] = "DllGetClassObject";
inline constexpr char kDllCanUnloadNowSymbol[] = "DllCanUnloadNow";

}  // namespace ZandrellIrDA
