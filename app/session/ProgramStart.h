#pragma once

class frmMenuPage;

// Creates the main menu, which runs the program's start-up, and shows it unless its load step
// decided otherwise (a second copy, or the log-in window in its place). The program ends by
// ProgramEnd::EndProgram; a second copy has already ended when this returns (ProgramEnd::Ended).
frmMenuPage* StartProgram();
