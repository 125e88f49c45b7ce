#pragma once
#include <QString>
#include <functional>

// Open and save dialogs. Tests install a hook that gives the path (or cancels) without a window.
namespace platform {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;       // pairs "description|pattern|description|pattern"
    QString initialPath;  // folder or file name the dialog starts at
};

// Returns the chosen path; an empty text when the user cancels.
using FileDialogHook = std::function<QString(const FileDialogRequest&)>;
void setFileDialogHook(FileDialogHook hook);

QString ShowFileDialog(const FileDialogRequest& request);

// "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt) (*.txt);;All (*.*) (*.*)" for the Qt dialog.
QString qtFilterFromPairs(const QString& pairs);

}  // namespace platform
