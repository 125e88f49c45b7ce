#include "app/config/ConfigReport.h"

#include <QIODevice>
#include <algorithm>
#include <optional>

#include "app/config/ConfigFileText.h"
#include "app/config/CsvCells.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/config/ImageHexLine.h"
#include "app/config/OptionCardLines.h"
#include "app/common/OptionDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "platform/AnsiText.h"

namespace ConfigReport {
namespace {

using OptionCardLines::OptionCard;
using ReportBytes = std::array<std::uint8_t, GetAndSaveSettings::kReportImageSize>;

constexpr int kImageBytes = EEPromDatDefs::kImageSize;
constexpr int kDateValueStart = 7;         // "DATIM", TAB, date text
constexpr std::int16_t kNoCard = -1;
constexpr std::int16_t kZRTModuleAlone = 4;

// The report's code for a card; the part-turn module and the cards without settings give none.
std::int16_t cardCode(OptionCard card) {
    switch (card) {
    case OptionCard::DeviceNet: return 2;
    case OptionCard::Trevolant: return 3;
    case OptionCard::Modbus: return 5;
    case OptionCard::Corvasc: return 6;
    case OptionCard::Profibus: return 7;
    case OptionCard::Vesk: return 10;
    default: return kNoCard;
    }
}

// What a report load changes, gathered first and put in place once the whole file was read.
struct StagedReport {
    ReportBytes image = GetAndSaveSettings::ReportImage;
    OptionCardSettings options = OptionDefs::Settings;
    std::int16_t card = kNoCard;
    bool zrtModule = false;
    std::optional<QString> actuatorSoftwareVersion;
    QStringList rejections;  // the option lines whose value could not be read

    explicit StagedReport() { std::fill_n(image.begin(), kImageBytes, std::uint8_t(0)); }

    void readLine(const QString& line, QIODevice& reportFile) {
        if (line.startsWith(QLatin1String("DATIM"))) {
            const QString row = CsvCells::Quoted(QString()) + QLatin1Char(',') +
                                CsvCells::Quoted(QStringLiteral("Date File Extracted")) + QLatin1Char(',') +
                                CsvCells::QuotedForeign(ConfigFileText::FromCharacter(line, kDateValueStart));
            reportFile.write(platform::toAnsi(row + QLatin1String("\r\n")));
            return;
        }
        if (const EEPromDatDefs::ImageRegion* region = ConfigFileText::RegionOfLine(line)) {
            ParseReportHexLine(line, region->start, image);
            return;
        }
        if (const auto version = ConfigFileText::MainSoftwareOfLine(line)) {
            actuatorSoftwareVersion = *version;
            return;
        }
        // "OPT_SW_3" and the cards without settings change nothing of the report.
        if (OptionCardLines::IsOptionSoftwareLine(line)) return;
        const OptionCardLines::OptionLineResult option = OptionCardLines::ParseOptionCardLine(line, options);
        // A line whose value could not be read gives the report nothing of its card: the settings
        // held are not the file's.
        if (!option.rejection.isEmpty()) {
            rejections << option.rejection;
            return;
        }
        if (option.card == OptionCard::ZRT) {
            zrtModule = true;
        } else if (const std::int16_t code = cardCode(option.card); code != kNoCard) {
            card = code;
        }
    }

    void commit() const {
        GetAndSaveSettings::ReportImage = image;
        GetAndSaveSettings::OptionCardType = card != kNoCard ? card : (zrtModule ? kZRTModuleAlone : kNoCard);
        GetAndSaveSettings::ReportHasZRTModule = zrtModule;
        OptionDefs::Settings = options;
        if (zrtModule) OptionDefs::IsZRTActuator = true;
        if (actuatorSoftwareVersion) GlobalsAndDefs::ActuatorSoftwareVersion = *actuatorSoftwareVersion;
    }
};

}  // namespace

bool LoadConfigForReport(const QString& path, QIODevice& reportFile) {
    const ConfigFileText::ReadResult text = ConfigFileText::ReadLines(path);
    if (!text.ok) return false;
    StagedReport staged;
    for (const QString& line : text.lines) staged.readLine(line, reportFile);
    OptionCardLines::ShowOptionLineRejections(staged.rejections);
    staged.commit();
    return true;
}

void ParseReportHexLine(const QString& line, int start) {
    ParseReportHexLine(line, start, GetAndSaveSettings::ReportImage);
}

void ParseReportHexLine(const QString& line, int start, std::span<std::uint8_t> target) {
    ImageHexLine::StoreHexLine(line, start, target, ImageHexLine::MissingValue::Ignore);
}

}  // namespace ConfigReport
