#pragma once

namespace Startup {

// The first thing the program does: the fixed name tables, the language index from the
// settings store, and the language file into the text table.
void InitialiseProgram();
void SetUserTypeNames();

}  // namespace Startup
