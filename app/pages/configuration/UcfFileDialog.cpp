#include "app/pages/configuration/UcfFileDialog.h"

#include "app/pages/configuration/ConfigPageStore.h"

QString ChooseUcfFile(platform::FileDialogKind kind, const QString& title) {
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = QStringLiteral("Unified Configuration File (*.ucf)|*.ucf");
    request.initialPath = ConfigPageStore::loadConfigFilePath();
    return platform::ShowFileDialog(request);
}
