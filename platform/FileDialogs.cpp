/*
 * Gets a path from a Qt dialog or from the installed hook. The request's filter text is parsed
 * into FilterPairs, which supply both Qt's filter strings and the extension a saved name receives.
 * A save runs in a loop: the typed name is completed, a file already under the completed name is
 * asked about, and any answer but Yes starts another round.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "platform/DialogOwner.h"
#include "platform/MsgBox.h"

namespace platform {
namespace {
FileDialogHook& fileDialogHook() {
    static FileDialogHook h;
    return h;
}

struct FilterPair {
    QString description;
    QStringList patterns;
};

QList<FilterPair> filterPairs(const QString& pairs) {
    const QStringList parts = pairs.split('|');
    QList<FilterPair> out;
    // A part without a partner is dropped: "Text|*.txt|All" gives one pair, and an empty filter
    // gives none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        FilterPair pair;
        pair.description = parts[i].trimmed();
        // One column may hold several patterns: "*.txt;*.log" gives two, which qtFilter joins with
        // a blank.
        for (const QString& p : parts[i + 1].split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts))
            pair.patterns << p.trimmed();
        out << pair;
    }
    return out;
}

QString qtFilter(const FilterPair& pair) {
    // Matches the bracketed patterns that close a description, so "Text (*.txt)" does not become
    // "Text (*.txt) (*.txt)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString description = pair.description;
    description.remove(trailingPatterns);
    return description + QStringLiteral(" (") + pair.patterns.join(' ') + ')';
}

// The Qt save dialog; selectedIndex gets the index of the filter the user left chosen.
QString showSaveDialog(const FileDialogRequest& request, const QList<FilterPair>& pairs, int* selectedIndex) {
    QStringList filters;
    for (const FilterPair& pair : pairs) filters << qtFilter(pair);
    QFileDialog dialog(DialogOwner(), request.title, request.initialPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(filterExtension(request.filter, 0));
    // The suffix must follow the filter: after a switch from "*.txt" to "*.*" it becomes empty and
    // the name stays as typed. The captured locals outlive the connection, because the dialog is
    // declared after the filters and destroyed first.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        dialog.setDefaultSuffix(filterExtension(request.filter, int(filters.indexOf(chosen))));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    *selectedIndex = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}
}  // namespace

void setFileDialogHook(FileDialogHook h) { fileDialogHook() = std::move(h); }

QString qtFilterFromPairs(const QString& pairs) {
    QStringList filters;
    for (const FilterPair& pair : filterPairs(pairs)) filters << qtFilter(pair);
    return filters.join(QStringLiteral(";;"));
}

// Only the pair's first pattern counts: "*.ucf;*.txt" gives "ucf". A wildcard after the "*." gives
// an empty text, as such a pattern names no single extension.
QString filterExtension(const QString& pairs, int index) {
    const QList<FilterPair> all = filterPairs(pairs);
    if (index < 0 || index >= all.size() || all[index].patterns.isEmpty()) return QString();
    const QString first = all[index].patterns.constFirst();
    if (!first.startsWith(QStringLiteral("*."))) return QString();
    const QString extension = first.mid(2);
    if (extension.isEmpty() || extension.contains('*') || extension.contains('?')) return QString();
    return extension;
}

QString withExtension(const QString& path, const QString& extension) {
    if (extension.isEmpty() || path.isEmpty()) return path;
    if (path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)) return path;
    // A dot already typed is reused, so "log." with "txt" gives "log.txt". A different extension
    // is kept: "log.dat" gives "log.dat.txt".
    if (path.endsWith(QLatin1Char('.'))) return path + extension;
    return path + QLatin1Char('.') + extension;
}

QString ShowFileDialog(const FileDialogRequest& request) {
    if (request.kind == FileDialogKind::Open) {
        if (fileDialogHook()) return fileDialogHook()(request);
        return QFileDialog::getOpenFileName(DialogOwner(), request.title, request.initialPath,
                                            qtFilterFromPairs(request.filter));
    }
    const QList<FilterPair> pairs = filterPairs(request.filter);
    // A copy, because a refused replacement changes where the next round starts, while the
    // caller's request stays as it was.
    FileDialogRequest shown = request;
    for (;;) {
        // A hook reports no filter, so its path is completed from the first pair, index 0.
        int selectedIndex = 0;
        const QString typed = fileDialogHook() ? fileDialogHook()(shown) : showSaveDialog(shown, pairs, &selectedIndex);
        if (typed.isEmpty()) return QString();
        const QString path = withExtension(typed, filterExtension(request.filter, selectedIndex));
        // The dialog asked about the name as typed; a file under the completed name is asked
        // about here.
        if (path == typed || !request.confirmOverwrite || !QFileInfo::exists(path)) return path;
        const QString question = QFileInfo(path).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?");
        if (MsgBox(question, MsgButtons::YesNo, request.title, MsgIcon::Exclamation, 1) == MsgResult::Yes) return path;
        shown.initialPath = path;
    }
}

}  // namespace platform
