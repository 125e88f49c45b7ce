#pragma once
#include <QString>
#include <functional>

#include "ZandrellIrDA/IIrDAStack.h"

// How the IrDA link window gets its stack object. Creating it by ProgID (looking the library up
// in the registration store and loading it) is not here yet: until then the program, and the
// tests, install a creator. Without one, creation fails the way a missing registration does.
namespace IrDAStackFactory {

// Returns a new object holding one reference for the caller, or null.
using IrDAStackCreator = std::function<ZandrellIrDA::IIrDAStack*()>;

// Result code and text of a creation that produced no object.
inline constexpr ZandrellIrDA::HRESULT REGDB_E_CLASSNOTREG = ZandrellIrDA::HRESULT(0x80040154u);

void setIrDAStackCreator(IrDAStackCreator creator);  // empty: no creator

struct Created {
    ZandrellIrDA::IIrDAStack* stack = nullptr;  // one reference, the caller's
    ZandrellIrDA::HRESULT hr = ZandrellIrDA::S_OK;
    QString description;  // why creation failed
};

// Creates an object of ProgID "Zandrell.IrDAStack.1".
Created CreateIrDAStack();

void reset();

}  // namespace IrDAStackFactory
