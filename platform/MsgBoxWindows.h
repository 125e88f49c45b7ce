#pragma once

namespace platform {

// Makes MsgBox and InputBox show real windows (QMessageBox, QInputDialog). Every program with
// windows calls it once at start; code below the windows only calls MsgBox.
void InstallMessageBoxWindows();

}  // namespace platform
