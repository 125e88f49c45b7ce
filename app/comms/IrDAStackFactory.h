#pragma once
#include <QString>
#include <functional>

#include "ZandrellIrDA/IIrDAStack.h"

// How the IrDA link window gets its stack object: by its ProgID, as the registration store
// tells. The store names the library that serves the class; the library is loaded and asked for
// a new object through its exported entry point. Tests may install a creator instead.
//
// The store and the library path read from it lead to code, so both are taken only when they
// pass platform::TrustedFile (every folder from / and the file itself owned by root or this
// user, writable by no one else, no symbolic link on the way); anything else is refused as if
// the class were not registered. The library is loaded from the very file that was checked.
namespace IrDAStackFactory {

// Returns a new object holding one reference for the caller, or null.
using IrDAStackCreator = std::function<ZandrellIrDA::IIrDAStack*()>;

// Result codes of a creation that produced no object.
inline constexpr ZandrellIrDA::HRESULT REGDB_E_CLASSNOTREG = ZandrellIrDA::HRESULT(0x80040154u);
inline constexpr ZandrellIrDA::HRESULT CO_E_DLLNOTFOUND = ZandrellIrDA::HRESULT(0x800401F8u);

void setIrDAStackCreator(IrDAStackCreator creator);  // empty: create by ProgID

struct Created {
    ZandrellIrDA::IIrDAStack* stack = nullptr;  // one reference, the caller's
    ZandrellIrDA::HRESULT hr = ZandrellIrDA::S_OK;
    QString description;  // why creation failed
};

// Creates an object of ProgID "Zandrell.IrDAStack.1".
Created CreateIrDAStack();

void reset();

}  // namespace IrDAStackFactory
