#pragma once

class QWidget;

namespace platform {

// Disables the window while busy and shows the hourglass; not busy enables it and restores the
// normal pointer. Calling it twice with the same flag changes nothing further.
void SetFormBusy(bool busy, QWidget* form);

}  // namespace platform
