#pragma once
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The actuator's rating plate, kept as one comma-separated text in its configuration memory,
// turned into what the plate boxes show. The same logic serves the nameplate window
// (frmVirtualNameplate) and the nameplate frame of the configuration page (frmConfigure); the
// two differ only in the "WT" enclosure text and in where the rig number box sits.
namespace Nameplate {

// Which plate is drawn.
enum class Plate { Window, ConfigPage };

// The layout the text chose.
enum class Layout { MultiTurn, PartTurn, OldShort };

inline constexpr int kFieldCount = 12;  // fields a nameplate text may hold
inline constexpr int kBoxCount = 11;    // plate boxes txtVNP(0..10)

// The fields of a nameplate text split at its commas.
struct Fields {
    std::array<QString, kFieldCount> field;
    // The text had characters after its 12th comma; they were left out. A file load reports
    // such a text as unreadable, the other paths show the first 12 fields.
    bool tooManyFields = false;
};

// What the plate shows, named by its controls. A default-constructed value is the plate as
// designed; geometry left empty keeps the designed place.
struct NameplateView {
    std::array<QString, kBoxCount> txtVNP;
    std::array<bool, kBoxCount> txtVNPVisible{true, true, true, true, true, true,
                                              true, true, true, true, true};
    QString txtolddate;
    bool oldDateVisible = false;  // lblolddate and txtolddate
    bool imgZRVisible = true;
    bool imgZRTVisible = false;

    // Row labels and unit captions whose texts change with the layout.
    QString lblRPM = QStringLiteral("rpm");
    QString lbltorque = QStringLiteral("Torque Max");
    QString lblEnclosure = QStringLiteral("Enclosure");
    QString lblVoltage = QStringLiteral("Voltage");
    QString lblDate = QStringLiteral("Month/Year");

    bool lblActTypVisible = true;
    bool lblSizeVisible = true;
    bool lblBaseVisible = true;
    bool lblcouplingVisible = true;
    bool lblSpeedVisible = true;
    bool lblRPMVisible = true;
    bool lbltorqueVisible = true;
    bool lblNmVisible = true;
    bool lblEnclosureVisible = true;
    bool lblVoltageVisible = true;
    bool lblDateVisible = true;
    bool lblRigNoVisible = true;

    // Places of the rig number label and box (twips), moved by the old short layout and back.
    std::optional<int> lblRigNoTop;
    std::optional<int> rigNoBoxTop;
    std::optional<int> rigNoBoxLeft;

    Layout layout = Layout::MultiTurn;

    // Configuration page only: the user notes box and the "NO DATA AVAILABLE" label.
    QString txtUserNotes;
    bool lblNoDataVisible = false;
};

// What each field of a multi-turn or part-turn nameplate text holds, as the configuration
// report labels it, in field order (field 0 first). The part-turn plate has no coupling or
// torque field: its speed follows the base, then enclosure, voltage, month/year and rig.
const std::vector<const char*>& reportFieldLabels(Layout layout);

// The text the plate is drawn from: the manufacturing data when its characters 24..25 are
// "ZR", else the user notes when characters 17 and 20 are both "/", else none.
std::optional<QString> nameplateSource(const QString& manufacturingData, const QString& userNotes);

// Splits at commas into at most 12 fields. A text of fewer than 2 characters has no fields.
Fields splitFields(const QString& text);

// The readable form of a voltage code: "2400..." is "24 VDC", "11000..." is "110 VDC", any other
// code shows its characters 1..3, 4 and 5..6 joined by "-" ("415350" reads "415-3-50").
QString voltageText(const QString& code);

// The readable form of an enclosure code, or none for a code not in the table (compared
// exactly). "WT" reads differently on a part-turn plate and between the two plates.
std::optional<QString> enclosureText(const QString& code, bool partTurn, Plate plate);

// Writes the enclosure text of the code into box 6 (part-turn) or box 7 (multi-turn); a code not
// in the table leaves the box as it is.
void updateEnclosure(NameplateView& view, const QString& code, bool partTurn, Plate plate);

// Empties and shows every box and restores the multi-turn labels. The rig number label keeps
// its visibility. On the configuration page it also empties the notes and hides "NO DATA".
void resetNameplate(NameplateView& view, Plate plate);

// Fills the plate from a nameplate text, choosing the multi-turn, part-turn or old short layout.
// Returns the fields as split, so a caller can refuse a text with too many fields.
Fields parseNameplate(NameplateView& view, const QString& text, Plate plate);

// The configuration page's notes box: a prompt when the notes start with "...", else the notes
// up to their first "..." and at most 47 characters. (The notes area is read with its unused
// bytes shown as ".", which is where the "..." comes from.)
QString userNotesText(const QString& notes);
void showUserNotes(NameplateView& view, const QString& notes);

// The configuration page's plate and notes from the two stored texts: the nameplate from the
// manufacturing data when its characters 24..25 are "ZR" (or, for a loaded file, 12..13), else
// from the user notes when they carry the nameplate's "/" marks, the notes box showing the other
// text; with no nameplate, a notes-sized text goes into the notes box and "NO DATA AVAILABLE"
// shows.
enum class Source { Settings, LoadedFile };
struct ConfigPageTexts {
    std::optional<QString> nameplate;  // drawn on the plate
    std::optional<QString> notes;      // shown in the notes box
    bool noData = false;               // "NO DATA AVAILABLE"
};
ConfigPageTexts configPageTexts(const QString& manufacturingData, const QString& userNotes, Source source);
NameplateView configPagePlate(const QString& manufacturingData, const QString& userNotes, Source source);

}  // namespace Nameplate
