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
    // False where the page asks its own question about replacing an existing file, so the user
    // is not asked twice.
    bool confirmOverwrite = true;
};

// Returns the chosen path; an empty text when the user cancels.
using FileDialogHook = std::function<QString(const FileDialogRequest&)>;
void setFileDialogHook(FileDialogHook hook);

// The chosen path. A saved name that does not end in the chosen filter's extension gets it, so
// the open dialog for that kind of file lists it again; when that names a file that exists (and
// the request confirms overwriting) the user is asked before it is given, and No shows the
// dialog again.
QString ShowFileDialog(const FileDialogRequest& request);

// "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt);;All (*.*)" for the Qt dialog; a
// description's own "(patterns)" is replaced by the pattern column, written as Qt reads it.
QString qtFilterFromPairs(const QString& pairs);

// The extension a save through the filter's index-th pair adds ("ucf" for "*.ucf"); empty for
// "*.*" or a pair that does not exist.
QString filterExtension(const QString& pairs, int index = 0);

// path when its file name ends in "." + extension (any case) or extension is empty, else the
// path with it added.
QString withExtension(const QString& path, const QString& extension);

}  // namespace platform
