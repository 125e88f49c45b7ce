#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/common/ClockSyncRecord.h"
#include "app/common/SpoolDefs.h"

class QIODevice;

// The spool file (".spl"): the live status records of one run, little-endian, no padding.
//   0   4  software-type magic, only for types 2-4: 0x55555555 (2), 0x33333333 (3), 0xAAAAAAAA (4)
//   M   4  control configuration word (M = 4 with the magic, 0 without)
//   M+4 8  relay settings S1-S8
//   M+12 28 clock record (actuator clock count and the PC time read together)
//   M+40   20-byte status records in arrival order, to the end of the file
// The header is 44 bytes for types 2-4 and 40 otherwise; a trailing piece shorter than a record
// is not a record.
namespace SpoolFile {

inline constexpr int kRecordSize = SpoolRecord::kSize;
inline constexpr int kShortHeaderSize = 40;
inline constexpr int kLongHeaderSize = 44;

struct SpoolHeader {
    int softwareType = 1;  // MainSoftwareType when the run started; a file without magic reads as 1
    std::uint32_t controlConfiguration = 0;
    std::array<std::uint8_t, 8> relaySettings{};
    ClockSyncRecord clockSync;
    bool operator==(const SpoolHeader&) const = default;
};

// The magic written for a software type; none for types 0 and 1 (and unknown types).
std::optional<std::uint32_t> MagicFor(int softwareType);
int HeaderSize(int softwareType);
QByteArray HeaderBytes(const SpoolHeader& header);

// The software type and header of a file's first bytes. The error codes name the step that
// failed (those of the load's message): 102009 the relay settings, 102010 the clock record.
struct HeaderParse {
    bool ok = false;
    int code = 0;
    SpoolHeader header;
    int headerSize = 0;
};
HeaderParse ParseHeader(const QByteArray& bytes);

// Writes the records of a live run so that what was recorded survives. A file of a new name is
// written in place, each record handed to the system as it comes, so a crash keeps the records
// before it. A run that replaces an existing file writes a file of its own beside it, named after
// it ("run.spl" -> "run.unfinished-a1B2c3.spl"), which is flushed to the disk and takes the chosen
// name only when the run ends with a record; until then the earlier file is as it was, and a
// crash leaves the run's records in that spool file beside it. A write the device does not take
// (a full disk) ends the writing and is reported; the records written before it are kept.
class SpoolWriter {
public:
    // Opens the file to write (the chosen name, or the one beside it) as a test device instead of
    // a plain file: tests give one that fills up.
    using DeviceFactory = std::function<std::unique_ptr<QIODevice>(const QString& path)>;
    static void setDeviceFactory(DeviceFactory factory);

    SpoolWriter() = default;
    ~SpoolWriter();
    SpoolWriter(const SpoolWriter&) = delete;
    SpoolWriter& operator=(const SpoolWriter&) = delete;

    // Starts the file and writes its header; the reason, naming the file, when not.
    std::optional<QString> Open(const QString& path, const SpoolHeader& header);
    // The reason, naming the file, when the record could not be written whole; the writing is
    // then ended as by Close, keeping the records written before it.
    std::optional<QString> Append(const SpoolRecord& record);
    // Ends the writing. A file written beside an earlier one takes its name when it holds a
    // record and is dropped otherwise; a new file stays as written (a header-only file when no
    // record came). The reason when the file could not be flushed to the disk or put in place:
    // the earlier one is then unchanged, and the message names the file that keeps the records.
    std::optional<QString> Close();
    bool IsOpen() const { return device_ != nullptr; }
    qint64 RecordsWritten() const { return records_; }

private:
    std::optional<QString> write(const QByteArray& bytes);
    // Closes the device and puts the file in place (or drops it); the reason when that failed.
    std::optional<QString> finish(bool dropNewFile);

    std::unique_ptr<QIODevice> device_;
    QString path_;       // the chosen name
    QString writePath_;  // the file written: the chosen name, or the one beside it
    bool replacing_ = false;
    qint64 records_ = 0;
    qint64 bytesWritten_ = 0;
};

// A loaded spool file, kept open for playback: records are read one at a time where they lie.
class SpoolReader {
public:
    enum class Status { Loaded, NoFile, Failed };
    struct OpenResult {
        Status status = Status::Failed;
        int code = 0;     // the step that failed (Failed)
        QString message;  // names the file (Failed)
    };

    // Closes any file held, then opens the named one. A name shorter than 6 characters, or one
    // that names no file, is NoFile: nothing to say beyond the file box.
    OpenResult Open(const QString& path);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }

    const SpoolHeader& Header() const { return header_; }
    int HeaderSize() const { return headerSize_; }
    // Whole records after the header.
    qint64 RecordCount() const { return recordCount_; }
    // Record i, counted from 1; false when it is not in the file.
    bool ReadRecord(qint64 i, SpoolRecord& record);

private:
    QFile file_;
    SpoolHeader header_;
    int headerSize_ = 0;
    qint64 recordCount_ = 0;
};

}  // namespace SpoolFile
