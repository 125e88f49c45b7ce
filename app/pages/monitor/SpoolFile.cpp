#include "app/pages/monitor/SpoolFile.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <QtEndian>

namespace SpoolFile {

namespace {

constexpr std::uint32_t kMagicType2 = 0x55555555;
constexpr std::uint32_t kMagicType3 = 0x33333333;
constexpr std::uint32_t kMagicType4 = 0xAAAAAAAA;
constexpr int kShortestName = 6;

// The load's progress codes for the steps that can fail on a file's contents.
constexpr int kCodeOpening = 102003;
constexpr int kCodeFirstWord = 102004;
constexpr int kCodeConfigurationType2 = 102006;
constexpr int kCodeConfigurationType3Or4 = 102066;
constexpr int kCodeRelaySettings = 102009;
constexpr int kCodeClockRecord = 102010;

SpoolWriter::DeviceFactory& deviceFactory() {
    static SpoolWriter::DeviceFactory factory;
    return factory;
}

std::uint32_t word(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::uint32_t>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

QString withFile(const QString& text, const QString& path) { return text + QStringLiteral("\nFile: ") + path; }

QString notLoaded(int code, const QString& path) {
    return withFile(QStringLiteral("File not loaded, please specify a .spl or .dfg file. Code:%1").arg(code), path);
}

// The file a run writes beside an earlier one of the chosen name: named after it, with a random
// part, and ending as the chosen name does ("run.spl" -> "run.unfinished-a1B2c3.spl"), so that
// records a crash leaves there are found beside the earlier file in the file boxes and open in
// the viewer.
QString unfinishedNameTemplate(const QString& path) {
    const QString extension = QStringLiteral(".spl");
    const bool spoolNamed = path.endsWith(extension, Qt::CaseInsensitive);
    const QString base = spoolNamed ? path.chopped(extension.size()) : path;
    return base + QStringLiteral(".unfinished-XXXXXX") + (spoolNamed ? path.right(extension.size()) : extension);
}

// Hands the device's written bytes to the disk; the reason when the system refused. A device
// that is no file has nothing to hand over.
QString syncToDisk(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file || !file->isOpen()) return QString();
    if (!file->flush()) return file->errorString();
    if (::fdatasync(file->handle()) == 0) return QString();
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

std::optional<std::uint32_t> MagicFor(int softwareType) {
    switch (softwareType) {
    case 2: return kMagicType2;
    case 3: return kMagicType3;
    case 4: return kMagicType4;
    default: return std::nullopt;
    }
}

int HeaderSize(int softwareType) { return MagicFor(softwareType) ? kLongHeaderSize : kShortHeaderSize; }

QByteArray HeaderBytes(const SpoolHeader& h) {
    QByteArray out;
    const auto putWord = [&out](std::uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    if (const auto magic = MagicFor(h.softwareType)) putWord(*magic);
    putWord(h.controlConfiguration);
    out.append(reinterpret_cast<const char*>(h.relaySettings.data()), qsizetype(h.relaySettings.size()));
    out += h.clockSync.toFileBytes();
    return out;
}

HeaderParse ParseHeader(const QByteArray& bytes) {
    HeaderParse p;
    if (bytes.size() < 4) {
        p.code = kCodeFirstWord;
        return p;
    }
    const std::uint32_t first = word(bytes, 0);
    int at = 4;
    switch (first) {
    case kMagicType2: p.header.softwareType = 2; break;
    case kMagicType3: p.header.softwareType = 3; break;
    case kMagicType4: p.header.softwareType = 4; break;
    default:
        // No magic: a first-generation file starts with its control configuration.
        p.header.softwareType = 1;
        p.header.controlConfiguration = first;
        break;
    }
    if (p.header.softwareType != 1) {
        if (bytes.size() < at + 4) {
            p.code = p.header.softwareType == 2 ? kCodeConfigurationType2 : kCodeConfigurationType3Or4;
            return p;
        }
        p.header.controlConfiguration = word(bytes, at);
        at += 4;
    }
    if (bytes.size() < at + 8) {
        p.code = kCodeRelaySettings;
        return p;
    }
    for (int i = 0; i < 8; ++i) p.header.relaySettings[std::size_t(i)] = std::uint8_t(bytes[at + i]);
    at += 8;
    // A clock record whose PC time is no date (NaN, 1e300) is refused here, once, rather than
    // failing every record's time text.
    if (!p.header.clockSync.fromFileBytes(bytes.mid(at, ClockSyncRecord::kFileSize)) || !p.header.clockSync.isUsable()) {
        p.code = kCodeClockRecord;
        return p;
    }
    p.headerSize = at + ClockSyncRecord::kFileSize;
    p.ok = true;
    return p;
}

// --- Writer ---

void SpoolWriter::setDeviceFactory(DeviceFactory factory) { deviceFactory() = std::move(factory); }

SpoolWriter::~SpoolWriter() { Close(); }

std::optional<QString> SpoolWriter::Open(const QString& path, const SpoolHeader& header) {
    Close();
    path_ = path;
    records_ = 0;
    bytesWritten_ = 0;
    replacing_ = QFileInfo::exists(path);
    writePath_ = path;
    if (replacing_) {
        // Beside the earlier file, in its folder, so that putting it in place is a rename.
        QTemporaryFile beside(unfinishedNameTemplate(path));
        beside.setAutoRemove(false);
        if (!beside.open())
            return withFile(QStringLiteral("Unable to create the spool file: ") + beside.errorString(), path);
        writePath_ = beside.fileName();
        // The file that takes the earlier one's place keeps its permissions.
        beside.setPermissions(QFile::permissions(path));
    }
    if (deviceFactory()) {
        device_ = deviceFactory()(writePath_);
    } else {
        // Unbuffered: each record goes to the system as it is written.
        auto file = std::make_unique<QFile>(writePath_);
        if (file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) device_ = std::move(file);
    }
    if (!device_ || !device_->isOpen()) {
        device_.reset();
        if (replacing_) QFile::remove(writePath_);
        return withFile(QStringLiteral("Unable to create the spool file."), path);
    }
    return write(HeaderBytes(header));
}

std::optional<QString> SpoolWriter::Append(const SpoolRecord& record) {
    if (!device_) return withFile(QStringLiteral("The spool file is not open."), path_);
    if (auto failure = write(record.toBytes())) return failure;
    ++records_;
    return std::nullopt;
}

std::optional<QString> SpoolWriter::write(const QByteArray& bytes) {
    bool written = device_->write(bytes) == bytes.size();
    if (auto* file = qobject_cast<QFileDevice*>(device_.get())) written = file->flush() && written;
    if (written) {
        bytesWritten_ += bytes.size();
        return std::nullopt;
    }
    const QString why = device_->errorString();
    // Whatever of the record did not fit is cut off, so the file ends with a whole record.
    if (auto* file = qobject_cast<QFileDevice*>(device_.get())) file->resize(bytesWritten_);
    QString kept;
    if (records_ > 0)
        kept = QStringLiteral("the %1 records received until then are saved.").arg(records_);
    else if (replacing_)
        kept = QStringLiteral("nothing was saved and the earlier file of that name is unchanged.");
    else
        kept = QStringLiteral("nothing was saved.");
    QString text = QStringLiteral("Unable to write to the spool file (%1). Spooling stopped; %2").arg(why, kept);
    if (const auto notPlaced = finish(records_ == 0)) text += QLatin1Char('\n') + *notPlaced;
    return withFile(text, path_);
}

std::optional<QString> SpoolWriter::finish(bool dropNewFile) {
    // The records reach the disk before the new file takes the earlier one's place: after a
    // crash or a power cut the chosen name holds the earlier file or the whole new one.
    QString why = replacing_ && records_ > 0 ? syncToDisk(*device_) : QString();
    device_->close();
    device_.reset();
    if (!replacing_) {
        // Only a file this run made is dropped (one whose header did not go in whole).
        if (dropNewFile) QFile::remove(writePath_);
        return std::nullopt;
    }
    if (records_ == 0) {
        QFile::remove(writePath_);
        return std::nullopt;
    }
    if (why.isEmpty()) {
        // rename(2) puts the new file in place of the earlier one in one step.
        if (std::rename(QFile::encodeName(writePath_).constData(), QFile::encodeName(path_).constData()) == 0)
            return std::nullopt;
        why = QString::fromLocal8Bit(std::strerror(errno));
    }
    // The run's records stay where they were written, under a name the user can find and open.
    return QStringLiteral("Unable to save the spool file (%1). An earlier file of that name is unchanged; the %2 records "
                          "of this run are kept in %3")
        .arg(why)
        .arg(records_)
        .arg(writePath_);
}

std::optional<QString> SpoolWriter::Close() {
    if (!device_) return std::nullopt;
    if (const auto failure = finish(false)) return withFile(*failure, path_);
    return std::nullopt;
}

// --- Reader ---

SpoolReader::OpenResult SpoolReader::Open(const QString& path) {
    Close();
    OpenResult result;
    const QFileInfo info(path);
    if (path.size() < kShortestName || !info.exists() || !info.isFile()) {
        result.status = Status::NoFile;
        return result;
    }
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        result.code = kCodeOpening;
        result.message = notLoaded(kCodeOpening, path) + QStringLiteral(" (") + file_.errorString() + QLatin1Char(')');
        return result;
    }
    const HeaderParse parsed = ParseHeader(file_.read(kLongHeaderSize));
    if (!parsed.ok) {
        Close();
        result.code = parsed.code;
        result.message = notLoaded(parsed.code, path);
        return result;
    }
    header_ = parsed.header;
    headerSize_ = parsed.headerSize;
    recordCount_ = std::max<qint64>(0, file_.size() - headerSize_) / kRecordSize;
    result.status = Status::Loaded;
    return result;
}

void SpoolReader::Close() {
    if (file_.isOpen()) file_.close();
    header_ = {};
    headerSize_ = 0;
    recordCount_ = 0;
}

bool SpoolReader::ReadRecord(qint64 i, SpoolRecord& record) {
    if (!file_.isOpen() || i < 1 || i > recordCount_) return false;
    if (!file_.seek(headerSize_ + kRecordSize * (i - 1))) return false;
    const QByteArray bytes = file_.read(kRecordSize);
    if (bytes.size() != kRecordSize) return false;
    record = SpoolRecord::fromBytes(bytes);
    return true;
}

}  // namespace SpoolFile
