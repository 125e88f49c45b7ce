#pragma once

class frmMenuPage;

// Creates and shows the main menu, which runs the program's start-up. The menu deletes itself
// when closed; with the last window gone the event loop ends and so does the program.
frmMenuPage* StartProgram();
