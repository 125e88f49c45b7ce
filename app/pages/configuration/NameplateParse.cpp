/*
 * Turns the comma-separated text of a rating plate into a NameplateView, a plain record of box
 * texts, captions and visibilities, without touching a control. parseNameplate splits the text,
 * copies the fields into boxes and picks the layout on the way; configPagePlate chains the choice
 * of source text, the reset, the parse and the notes. The layout functions write into one shared
 * view, so the last one called wins. None of them restores all that another hides, so a view that
 * is used again must go through resetNameplate before it is parsed into.
 */
#include "app/pages/configuration/NameplateParse.h"

namespace Nameplate {

namespace {

struct EnclosureEntry {
    const char* code;
    const char* text;
};

// "WT" is handled apart: its text depends on the plate and the layout.
constexpr EnclosureEntry kEnclosures[] = {
    {"CDC4", "EExd IIC T4"},          {"WTC", "CSA NEMA 4X"},
    {"FM", "FM CL1 Div1 C,D"},        {"EPC", "CSA CL1 Div1 C,D"},
    {"CDB4", "EExd IIB T4"},          {"CEC4", "EExde IIC T4"},
    {"CEB4", "Eexde IIB T4"},         {"FMH", "FM CL1 Div1 B,C,D"},
    {"JDB4", "TIIS Exd IIB T4X"},     {"BDB4", "INMETRO Exd IIB T4"},
    {"ADB4", "II 2 GD EExd IIB T4"},  {"ADC4", "II 2 GD EExd IIC T4"},
    {"AEB4", "II 2 GD Eexde IIB T4"}, {"AEC4", "II 2 GD Eexde IIC T4"},
    {"EPCH", "CSA CL1 Div1 B,C,D"},   {"IDB4", "IECEx Exd IIB T4"},
    {"IEB4", "IECEx Exde IIB T4"},    {"IDC4", "IECEx Exd IIC T4"},
    {"IEC4", "IECEx Exde IIC T4"},
};

// Texts up to this length that are not part-turn plates are the old short layout: at most 56
// bytes held before the text's end.
constexpr int kOldShortMaxLength = 56;

// Shared by the reset and the multi-turn layout, so that both undo the five captions
// applyPartTurnLayout renames.
void applyMultiTurnLabels(NameplateView& view) {
    view.lblRPM = QStringLiteral("rpm");
    view.lbltorque = QStringLiteral("Torque Max");
    view.lblEnclosure = QStringLiteral("Enclosure");
    view.lblVoltage = QStringLiteral("Voltage");
    view.lblDate = QStringLiteral("Month/Year");
}

// The multi-turn plate: coupling, torque unit and rig number shown, multi-turn picture.
void applyMultiTurnLayout(NameplateView& view) {
    // Box 4 is the coupling and box 10 the rig number, the two boxes the part-turn layout hides.
    view.lblcouplingVisible = view.lblNmVisible = view.lblRigNoVisible = true;
    view.txtVNPVisible[4] = view.txtVNPVisible[10] = true;
    view.imgZRVisible = true;
    view.imgZRTVisible = false;
    applyMultiTurnLabels(view);
    view.layout = Layout::MultiTurn;
}

// The part-turn plate has no coupling, torque or rig number row: the rows below the speed move
// up by one, so the labels read one row later.
void applyPartTurnLayout(NameplateView& view) {
    view.lblRPM = QStringLiteral("Secs");
    view.lblcouplingVisible = view.lblNmVisible = view.lblRigNoVisible = false;
    view.txtVNPVisible[4] = view.txtVNPVisible[10] = false;
    view.imgZRVisible = false;
    view.imgZRTVisible = true;
    view.lbltorque = QStringLiteral("Enclosure");
    view.lblEnclosure = QStringLiteral("Voltage");
    view.lblVoltage = QStringLiteral("Month/Year");
    view.lblDate = QStringLiteral("Rig No");
    view.layout = Layout::PartTurn;
}

// The old short plate: serial number, date, wiring diagram and rig number only.
void applyOldShortLayout(NameplateView& view, const Fields& fields, Plate plate) {
    // Leaves boxes 0, 1 and 10, which hold the serial number, the wiring diagram and the rig
    // number.
    for (int box = 2; box <= 9; ++box) view.txtVNPVisible[box] = false;
    view.imgZRVisible = true;
    view.imgZRTVisible = false;
    view.lblActTypVisible = view.lblSpeedVisible = view.lbltorqueVisible = view.lblEnclosureVisible = false;
    view.lblDateVisible = view.lblRPMVisible = view.lblNmVisible = view.lblcouplingVisible = false;
    view.lblBaseVisible = view.lblVoltageVisible = view.lblSizeVisible = false;
    view.lblRigNoTop = 2652;
    view.rigNoBoxTop = 2652;
    view.rigNoBoxLeft = plate == Plate::Window ? 1596 : 1080;
    view.oldDateVisible = true;
    // The old text orders its fields serial, date, rig number, wiring diagram. The boxes
    // parseNameplate filled by position are therefore overwritten: "A,B,C,D" gives A in box 0, D
    // in box 1, B as the old date and C in box 10.
    view.txtVNP[0] = fields.field[0];
    view.txtVNP[1] = fields.field[3].left(12);
    view.txtolddate = fields.field[1];
    view.txtVNP[10] = fields.field[2];
    view.layout = Layout::OldShort;
}

}  // namespace

// An old short plate gets the multi-turn list, since only PartTurn is tested. The lists differ in
// length (11 and 9), so index by the size of the one returned. Both are function statics, so the
// reference stays valid.
const std::vector<const char*>& reportFieldLabels(Layout layout) {
    static const std::vector<const char*> multiTurn{"Serial Number", "Wiring Diagram", "Type & Size", "Base",
                                                    "Drive Type",    "Speed (RPM)",    "Torque Nm",   "Enclosure",
                                                    "Supply Voltage", "Test Date",     "Test Rig"};
    static const std::vector<const char*> partTurn{"Serial Number", "Wiring Diagram", "Type & Size", "Base",    "Speed",
                                                   "Enclosure",     "Voltage",        "Month/Year",  "Test Rig"};
    return layout == Layout::PartTurn ? partTurn : multiTurn;
}

std::optional<QString> nameplateSource(const QString& manufacturingData, const QString& userNotes) {
    // mid() past the end gives an empty string, so a short text simply does not match.
    if (manufacturingData.mid(23, 2) == QLatin1String("ZR")) return manufacturingData;
    // The length test must come first, because at() needs an index inside the text and 19 is the
    // highest one read.
    if (userNotes.size() >= 20 && userNotes.at(16) == u'/' && userNotes.at(19) == u'/') return userNotes;
    return std::nullopt;
}

Fields splitFields(const QString& text) {
    Fields fields;
    if (text.size() < 2) return fields;
    int index = 0;
    for (const QChar c : text) {
        // A comma only moves on to the next field, so empty fields keep their place: "A,,B" fills
        // fields 0 and 2. A text that ends with its 12th comma is still accepted, as the flag
        // needs a further character that is not a comma.
        if (c == u',') {
            ++index;
        } else if (index < kFieldCount) {
            fields.field[index] += c;
        } else {
            fields.tooManyFields = true;
        }
    }
    return fields;
}

QString voltageText(const QString& code) {
    // The two d.c. prefixes are tested before the general form: "240050" reads "24 VDC", not
    // "240-0-50", while "110050" lacks the third zero and reads "110-0-50". An empty code reads
    // "--".
    if (code.left(4) == QLatin1String("2400")) return QStringLiteral("24 VDC");
    if (code.left(5) == QLatin1String("11000")) return QStringLiteral("110 VDC");
    return code.mid(0, 3) + u'-' + code.mid(3, 1) + u'-' + code.mid(4, 2);
}

std::optional<QString> enclosureText(const QString& code, bool partTurn, Plate plate) {
    if (code == QLatin1String("WT")) {
        if (partTurn) return QStringLiteral("WT IP68");
        // The two plates' texts differ only by the space before the bracket.
        return plate == Plate::Window ? QStringLiteral("WT IP68(NEMA 4/6)") : QStringLiteral("WT IP68 (NEMA 4/6)");
    }
    for (const EnclosureEntry& entry : kEnclosures)
        if (code == QLatin1String(entry.code)) return QString::fromLatin1(entry.text);
    return std::nullopt;
}

void updateEnclosure(NameplateView& view, const QString& code, bool partTurn, Plate plate) {
    // parseNameplate has just put the raw code into this box, so an unknown code stays visible as
    // it was stored.
    if (const std::optional<QString> text = enclosureText(code, partTurn, plate))
        view.txtVNP[partTurn ? 6 : 7] = *text;
}

void resetNameplate(NameplateView& view, Plate plate) {
    for (int box = 0; box < kBoxCount; ++box) {
        view.txtVNP[box].clear();
        view.txtVNPVisible[box] = true;
    }
    // The old date is only hidden; its text stays in the view.
    view.imgZRVisible = true;
    view.imgZRTVisible = false;
    view.oldDateVisible = false;
    view.lblcouplingVisible = view.lblBaseVisible = view.lblNmVisible = view.lblActTypVisible = true;
    view.lblSpeedVisible = view.lbltorqueVisible = view.lblEnclosureVisible = view.lblVoltageVisible = true;
    view.lblDateVisible = view.lblRPMVisible = view.lblSizeVisible = true;
    applyMultiTurnLabels(view);
    view.layout = Layout::MultiTurn;
    // Only the old short layout moves the rig number row, so its normal place on each plate has to
    // be put back here.
    if (plate == Plate::Window) {
        view.lblRigNoTop = 4848;
        view.rigNoBoxTop = 4872;
        view.rigNoBoxLeft = 1668;
    } else {
        view.lblRigNoTop = 4824;
        view.rigNoBoxTop = 4824;
        view.rigNoBoxLeft = 1164;
        view.txtUserNotes.clear();
        view.lblNoDataVisible = false;
    }
}

Fields parseNameplate(NameplateView& view, const QString& text, Plate plate) {
    Fields fields = splitFields(text);
    bool partTurn = false;
    // Fields 0 to 10 go to boxes; a 12th field is only returned.
    for (int j = 0; j <= 10; ++j) {
        // A part-turn text has no coupling, so field 4 (speed) goes to box 5 and field 8 (rig
        // number) to box 9, under the captions applyPartTurnLayout moved.
        if (j >= 4 && partTurn) {
            // Part-turn rows sit one box later; there is no box for an eleventh field.
            if (j == 10) return fields;
            view.txtVNP[j + 1] = fields.field[j];
        } else {
            view.txtVNP[j] = fields.field[j];
        }
        // Until the type in field 2 is known the plate is treated as multi-turn; this call then
        // overrides what the first two rounds set.
        if (j == 2 && view.txtVNP[2].left(3) == QLatin1String("ZRT")) {
            applyPartTurnLayout(view);
            partTurn = true;
        }
        if (partTurn) {
            if (j == 5) updateEnclosure(view, fields.field[5], true, plate);
            // The readable voltage also goes back into the returned fields, whereas the enclosure
            // stays a code there.
            if (j == 6) {
                fields.field[6] = voltageText(fields.field[6]);
                view.txtVNP[7] = fields.field[6];
            }
        } else {
            if (j == 8) {
                fields.field[8] = voltageText(fields.field[8]);
                view.txtVNP[8] = fields.field[8];
            }
            applyMultiTurnLayout(view);
            if (j == 7) updateEnclosure(view, fields.field[7], false, plate);
        }
    }
    // Part-turn texts have already returned from the loop at j == 10, so only the others can
    // become the old short layout. The length counts the commas too.
    if (text.size() <= kOldShortMaxLength) applyOldShortLayout(view, fields, plate);
    return fields;
}

QString userNotesText(const QString& notes) {
    if (notes.startsWith(QLatin1String("...")))
        return QStringLiteral("No User Notes/Tag No Available. Please Click 'Service Notes' to Add");
    // "Pump 3....." gives "Pump 3"; without a "..." only the limit of 47 characters applies.
    const qsizetype end = notes.indexOf(QLatin1String("..."));
    return notes.left(end < 0 ? notes.size() : end).left(47);
}

void showUserNotes(NameplateView& view, const QString& notes) { view.txtUserNotes = userNotesText(notes); }

ConfigPageTexts configPageTexts(const QString& md, const QString& notes, Source source) {
    ConfigPageTexts texts;
    // The empty second argument confines nameplateSource to its test of the manufacturing data.
    const bool markedInManufacturingData =
        nameplateSource(md, QString()).has_value() ||
        (source == Source::LoadedFile && md.mid(11, 2) == QLatin1String("ZR"));
    if (markedInManufacturingData) {
        texts.nameplate = md;
        texts.notes = notes;
    } else if (const auto fromNotes = nameplateSource(QString(), notes)) {
        texts.nameplate = *fromNotes;
        texts.notes = md;
    } else {
        // Lengths of the bytes held (the texts read end where those bytes end).
        if (md.size() >= 46 && md.size() <= 49)
            texts.notes = md;
        else if (notes.size() >= 46 && md.size() <= 49)
            texts.notes = notes;
        // Set even when neither text was chosen above, as with unmarked manufacturing data of 50
        // characters or more; the notes box then stays empty.
        texts.noData = true;
    }
    return texts;
}

NameplateView configPagePlate(const QString& md, const QString& notes, Source source) {
    NameplateView plate;
    resetNameplate(plate, Plate::ConfigPage);
    const ConfigPageTexts texts = configPageTexts(md, notes, source);
    if (texts.nameplate) parseNameplate(plate, *texts.nameplate, Plate::ConfigPage);
    if (texts.notes) showUserNotes(plate, *texts.notes);
    plate.lblNoDataVisible = texts.noData;
    return plate;
}

}  // namespace Nameplate
