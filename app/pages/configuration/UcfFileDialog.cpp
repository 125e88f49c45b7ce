/*
 * Asks for a .ucf file through the platform's dialog, starting at the configuration path the page
 * store holds, and returns the dialog's answer.
 */
#include "app/pages/configuration/UcfFileDialog.h"

#include "app/pages/configuration/ConfigPageStore.h"
#include "app/common/FileFilters.h"

QString ChooseUcfFile(platform::FileDialogKind kind, const QString& title) {
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = FileFilters::Ucf;
    request.initialPath = ConfigPageStore::loadConfigFilePath();
    return platform::ShowFileDialog(request);
}
