#include "app/common/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/common/DamagedLine.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Relays.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"

namespace language {

std::array<QString, kTextCount> LangText;

namespace {
constexpr int kMarkerLength = 34;
constexpr int kNameStart = 35;  // the name stands from the 36th character on

// The name must match the file on disk letter for letter, also where the file system would
// find it under another spelling.
bool existsWithExactName(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    return info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System).contains(info.fileName(),
                                                                                   Qt::CaseSensitive);
}

void report(const QString& text) { platform::MsgBox(text); }
void reportUnableToLoad() { report(QStringLiteral("Error 90870912 - unable to load language file")); }
}  // namespace

void LoadLanguageFile(const QString& fileName) {
    const QString path = platform::programFile(fileName);
    if (!existsWithExactName(path)) {
        report(QStringLiteral("Error 239487 - language file: ") + path + QStringLiteral(" not found"));
        return;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportUnableToLoad();
        return;
    }
    const QByteArray contents = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) {
        reportUnableToLoad();
        return;
    }

    const QStringList lines = platform::splitAnsiLines(contents);
    if (lines.isEmpty()) {  // not even a header line to read
        reportUnableToLoad();
        return;
    }
    const QString& header = lines.front();
    const QString marker = QString::fromLatin1(kHeaderMarker);
    // The messages show a short printable excerpt of the header line: a damaged or foreign file's
    // first line may be binary and of any length.
    if (header.left(kMarkerLength) != marker) {
        report(QStringLiteral("Error 2190862 - language file: ") + path +
               QStringLiteral(" line 1 does not have correct header, expected:") + marker + QStringLiteral(" ") +
               QStringLiteral(" , contains:") + DamagedLine::Excerpt(header));
        return;
    }
    if (header.mid(kNameStart) != fileName) {
        report(QStringLiteral("Error 7512525 - language file: ") + path +
               QStringLiteral(" line 1 header does not have matching filename, expected:") + fileName +
               QStringLiteral("contains:") + DamagedLine::Excerpt(header.mid(30)));
        return;
    }

    int entry = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith('#')) continue;
        if (entry == kTextCount) {
            reportUnableToLoad();
            return;
        }
        LangText[entry++] = line;
    }
}

void SelectLanguage(std::int16_t index) {
    if (index != 1) {
        report(QStringLiteral("Error: Unsupported language selected"));
        return;
    }
    LoadLanguageFile(QString::fromLatin1(kEnglishFile));
    SetTriggerTexts();
}

void SetTriggerTexts() {
    for (int k = 0; k < Relays::kTriggerTextCount; ++k) Relays::TriggerTexts[k] = LangText[131 + k];
}

void SetLanguageNames() {
    for (int i = 1; i <= 5; ++i) GlobalsAndDefs::LanguageNames[i] = LangText[316 + i];
}

void reset() { LangText.fill(QString()); }

}  // namespace language
