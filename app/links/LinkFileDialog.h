#pragma once
#include <QString>

#include "platform/FileDialogs.h"

namespace LinkFileDialog {

// The file dialog of a command that talks over the link, shown after the command has passed the
// link's gate: the chosen path, or an empty text when the user cancelled or when the link may no
// longer be used after the wait (LinkGate::UserWait: a loss while the dialog was up has been told
// as it came, and the command ends without another word).
QString Ask(const platform::FileDialogRequest& request);

}  // namespace LinkFileDialog
