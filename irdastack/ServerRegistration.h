#pragma once
// What the library writes into the registration store about itself, and where it is.
#include <QString>

#include "platform/ComRegistry.h"

namespace ZandrellIrDA::ServerRegistration {

// The full path of this library, as the loader found it; empty when it cannot be told.
QString libraryPath();
// The class entry of IrDAStack, served by the library at `libraryPath`.
platform::ComClassEntry classEntry(const QString& libraryPath);

}  // namespace ZandrellIrDA::ServerRegistration
