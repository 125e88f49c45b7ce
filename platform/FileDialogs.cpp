#include "platform/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace platform {
namespace {
FileDialogHook& hook() {
    static FileDialogHook h;
    return h;
}
}  // namespace

void setFileDialogHook(FileDialogHook h) { hook() = std::move(h); }

QString qtFilterFromPairs(const QString& pairs) {
    const QStringList parts = pairs.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().replace(';', ' ');
        filters << description + QStringLiteral(" (") + patterns + ')';
    }
    return filters.join(QStringLiteral(";;"));
}

QString ShowFileDialog(const FileDialogRequest& request) {
    if (hook()) return hook()(request);
    QWidget* parent = QApplication::activeWindow();
    const QString filter = qtFilterFromPairs(request.filter);
    if (request.kind == FileDialogKind::Open)
        return QFileDialog::getOpenFileName(parent, request.title, request.initialPath, filter);
    return QFileDialog::getSaveFileName(parent, request.title, request.initialPath, filter);
}

}  // namespace platform
