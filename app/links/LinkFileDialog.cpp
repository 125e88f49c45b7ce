/*
 * Opens a link wait before showing the file dialog and returns the path only if both succeed.
 */
#include "app/links/LinkFileDialog.h"

#include "app/comms/LinkGate.h"

namespace LinkFileDialog {

QString Ask(const platform::FileDialogRequest& request) {
    const LinkGate::UserWait wait;
    const QString path = platform::ShowFileDialog(request);
    if (path.isEmpty() || !wait.Pass()) return QString();
    return path;
}

}  // namespace LinkFileDialog
