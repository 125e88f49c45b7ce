// The configuration page's limits tabs: reading and writing the actuator's position and open-limit
// counts in its RAM, setting the open and closed limits, and the defaults commands.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/comms/LinkGate.h"
#include "app/common/CommDef.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/EepromWrites.h"
#include "app/comms/Frames.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/SentIntoMemory.h"
#include "app/links/NumberBox.h"
#include "app/pages/configuration/ConfigureLimits.h"
#include "app/pages/configuration/ConfigurePageRules.h"
#include "app/pages/configuration/ConfigureShow.h"
#include "app/pages/configuration/frmConfigure.h"
#include "platform/MsgBox.h"

namespace L = ConfigureLimits;

namespace {

const QString& limitsText(int index) { return language::LangText[std::size_t(index)]; }

void limitsTell(const QString& message) { platform::MsgBox(message, platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix")); }

// "(Error n)" and the no-reply text.
void noReply(const char* error) { limitsTell(QLatin1String(error) + limitsText(192)); }

// A command's question after the gate: OK, and the link still there.
bool ask(const QString& question, const QString& title) {
    return LinkGate::Confirm(question, platform::MsgButtons::OkCancel, title, platform::MsgIcon::Critical, 1,
                             platform::MsgResult::Ok);
}

std::optional<std::int64_t> peekCount(int address) {
    CommFuncs::Byte b0 = 0, b1 = 0, b2 = 0;
    if (!CommFuncs::PeekUserRam3Bytes(CommFuncs::Integer(address), b0, b1, b2)) return std::nullopt;
    return L::countOfBytes(b0, b1, b2);
}

// A count the actuator took (the position record, or the open limit's count: the span): memory
// takes it as a read would now give it, and so does the page's configuration while it is this
// actuator's.
void takeCount(HeldConfiguration& page, int address, const L::CountBytes& b) {
    const auto bytes = SentIntoMemory::BytesAtRam({{address, {b.b0, b.b1, b.b2}}});
    SentIntoMemory::Take(SentIntoMemory::Bytes(bytes));
    SentIntoMemory::IntoOwnImage(page.origin, page.image, bytes);
}

// A count written into RAM between the unprotect and protect requests; true when echoed.
bool pokeCount(HeldConfiguration& page, int address, std::int64_t count) {
    const L::CountBytes b = L::bytesOfCount(count);
    const bool written = EepromWrites::WithEepromUnprotected(
        [&] { return CommFuncs::PokeUserRam3Bytes(CommFuncs::Integer(address), b.b0, b.b1, b.b2); });
    if (written) takeCount(page, address, b);
    return written;
}

std::optional<double> partTurnCountsPerTurn() { return L::partTurnCountsPerTurn(OptionDefs::Settings.ZRTType); }

constexpr char kPositionError[] = "(Error 12963191)";
constexpr char kSpanError[] = "(Error 239213)";
constexpr std::uint8_t kDefaultsFunction = 0x0D;
constexpr std::uint8_t kRestoreUserDefaults = 0xD1;
constexpr std::uint8_t kHalfwayAt25Turns = 0xD2;
constexpr std::uint8_t kCurrentAsUserDefaults = 0xD4;

}  // namespace

// --- Reading ---

// A count read for a limits box; on no reply the message naming the read and the page enabled.
std::optional<std::int64_t> frmConfigure::readCount(int address, const char* error) {
    const auto count = peekCount(address);
    if (!count) {
        noReply(error);
        SetControlsEnabled(true);
    }
    return count;
}

void frmConfigure::ReadPositionQuiet() {
    if (const auto count = readCount(L::kPositionAddress, kPositionError))
        txtCurrentPosition->setText(ConfigureShow::threeDecimals(L::turnsOfCount(*count, L::kMultiTurnCountsPerTurn)));
}

void frmConfigure::ReadTurnsQuiet() {
    if (const auto count = readCount(L::kOpenLimitAddress, kSpanError)) {
        txtTurns->setText(ConfigureShow::threeDecimals(L::turnsOfCount(*count, L::kMultiTurnCountsPerTurn)));
        turnsShown_.FilledOverThisLink();
    }
}

void frmConfigure::ReadZRTPositionQuiet() {
    const auto count = readCount(L::kPositionAddress, kPositionError);
    if (!count) return;
    const auto perTurn = partTurnCountsPerTurn();
    if (!perTurn) {
        txtZRTCurrentPosition->setText(QStringLiteral("Error!"));
        return;
    }
    const bool degrees = OptDeg->isChecked();
    const double turns = L::turnsOfCount(*count, *perTurn);
    txtZRTCurrentPosition->setText(ConfigureShow::threeDecimals(degrees ? turns * 360 : turns));
    for (QLabel* label : lblZRTTurns) label->setVisible(!degrees);
    for (QLabel* label : lblZRTDeg) label->setVisible(degrees);
}

void frmConfigure::ReadZRTTurnsQuiet() {
    const auto count = readCount(L::kOpenLimitAddress, kSpanError);
    if (!count) return;
    const auto perTurn = partTurnCountsPerTurn();
    if (!perTurn) {
        txtZRTTurns->setText(QStringLiteral("Error!"));
        return;
    }
    ZRTTurnsValue = L::turnsOfCount(*count, *perTurn);
    const double read = ZRTTurnsValue;
    const std::optional<int> degrees = L::wholeDegrees(ZRTTurnsValue);
    if (!degrees) {
        txtZRTTurns->setText(QStringLiteral("Error!"));
        return;
    }
    if (OptDeg->isChecked()) {
        txtZRTTurns->setText(ConfigureShow::threeDecimals(*degrees));
        ZRTTurnsValue = *degrees;
    } else {
        txtZRTTurns->setText(ConfigureShow::threeDecimals(ZRTTurnsValue));
    }
    // Shown rounded (whole degrees, or three decimals of a turn): collected as read.
    noteZrtSpanRead(read);
    // The count is this link's; the turns shown are so only while the type they were converted
    // with is.
    zrtTurnsShown_.FilledFromCard(OptionCards::Kind::PartTurn);
}

void frmConfigure::cmdGetCurrentPosition_Click() {
    if (!LinkGate::Pass()) return;
    SetControlsEnabled(false);
    ReadPositionQuiet();
    SetControlsEnabled(true);
}

void frmConfigure::cmdGetTurns_Click() {
    if (!LinkGate::Pass()) return;
    SetControlsEnabled(false);
    ReadTurnsQuiet();
    SetControlsEnabled(true);
}

void frmConfigure::cmdGetZRTCurrentPosition_Click() {
    if (!LinkGate::Pass()) return;
    SetControlsEnabled(false);
    ReadZRTPositionQuiet();
    SetControlsEnabled(true);
}

void frmConfigure::cmdGetZRTTurns_Click() {
    if (!LinkGate::Pass()) return;
    SetControlsEnabled(false);
    const int type = OptionDefs::Settings.ZRTType;
    if (!L::partTurnCountsPerTurn(type)) {
        platform::MsgBox(QStringLiteral("Error - Unknown ZRT Type (%1)").arg(type), platform::MsgButtons::Ok,
                         platform::messageTitle(), platform::MsgIcon::Exclamation);
        SetControlsEnabled(true);
        return;
    }
    ReadZRTTurnsQuiet();
    SetControlsEnabled(true);
}

// --- Writing the position and the span ---

// The position Set writes the number the user puts in its box as the actuator's present position
// (the question quotes it); the page never fills that box with the settings.
void frmConfigure::cmdSetCurrentPosition_Click() {
    if (!LinkGate::Pass()) return;
    const QString entry = txtCurrentPosition->text();
    const std::optional<double> turns = NumberBox::Read(txtCurrentPosition, L::positionRule());
    if (!turns) return;
    SetControlsEnabled(false);
    if (ask(QStringLiteral("You are about to change the Current Position to: ") + entry +
                QStringLiteral(" turns - are you sure you want to do this?"),
            QStringLiteral("Change Current Position Setting?"))) {
        const auto count = L::countOfTurns(*turns, L::kMultiTurnCountsPerTurn);
        if (!count)
            txtCurrentPosition->setText(QStringLiteral("Error!"));
        else if (!pokeCount(held_, L::kPositionAddress, *count))
            limitsTell(QStringLiteral("Error - failed to set new position - check comms link"));
    }
    SetControlsEnabled(true);
}

// Numbers outside 2.5..9999.99 are brought to the nearer end as the box loses the focus, which
// a click on Set does first; a text that is no number stays for Set to refuse.
void frmConfigure::txtTurns_LostFocus() {
    const std::optional<L::Clamped> span = L::clampSpan(txtTurns->text());
    if (!span) return;
    SpanValue = span->value;
    if (!span->shown.isEmpty()) txtTurns->setText(span->shown);
}

// A span Set writes the span in its box, which the settings fill: one shown since an earlier link
// (another actuator's), or edited from one, is refused until the box is this link's.
void frmConfigure::cmdSetTurns_Click() {
    if (!turnsShown_.PassToSend()) return;
    const std::optional<double> turns = NumberBox::Read(txtTurns, L::spanRule());
    if (!turns) return;
    SetControlsEnabled(false);
    if (ask(QStringLiteral("You are about to change the Span value to: ") + txtTurns->text() +
                QStringLiteral(" turns - are you sure you want to do this?"),
            QStringLiteral("Change Valve Span Setting?"))) {
        SpanValue = *turns;
        if (!pokeCount(held_, L::kOpenLimitAddress, L::spanCount(SpanValue)))
            limitsTell(QStringLiteral("Error - failed to set new turns count - check comms link"));
    }
    SetControlsEnabled(true);
}

// The part-turn position (span false) or span (span true) from its box, in turns or degrees. The
// count written is converted with the drive's size: one read over this link, or nothing is set.
void frmConfigure::setPartTurnCount(bool span) {
    if (span ? !zrtTurnsShown_.PassToSend() : !LinkGate::Pass()) return;
    if (!LinkGate::PassToConvertWith(OptionCards::Kind::PartTurn, L::kPartTurnTypeSetting)) return;
    QLineEdit* box = span ? txtZRTTurns : txtZRTCurrentPosition;
    const QString entry = box->text();
    const bool degrees = OptDeg->isChecked();
    const auto perTurn = partTurnCountsPerTurn();
    attachPartTurnRules();
    const std::optional<double> value = NumberBox::Read(box);
    if (!value) return;
    SetControlsEnabled(false);
    const double turns = degrees ? *value / 360 : *value;
    const QString opening = span ? QStringLiteral("You are about to change the Span value to: ")
                                 : QStringLiteral("You are about to change the Current Position to: ");
    const QString unit = degrees ? QStringLiteral(" degrees (") + QString::number(std::round(turns * 1000) / 1000) +
                                       QStringLiteral(" turns)")
                                 : QStringLiteral(" turns");
    const QString title =
        span ? QStringLiteral("Change Valve Span Setting?") : QStringLiteral("Change Current Position Setting?");
    if (!ask(opening + entry + unit + QStringLiteral("\r\nAre you sure you want to do this?"), title)) {
        SetControlsEnabled(true);
        return;
    }
    if (span) SpanValue = turns;
    if (!perTurn) {
        if (span) limitsTell(QStringLiteral("Error - unknown tyoe of ZRT..."));
        SetControlsEnabled(true);
        return;
    }
    const auto count = L::countOfTurns(turns, *perTurn);
    if (!count) {
        box->setText(QStringLiteral("Error!"));
    } else if (!pokeCount(held_, span ? L::kOpenLimitAddress : L::kPositionAddress, *count)) {
        limitsTell(span ? QStringLiteral("Error - failed to set new turns count - check comms link")
                  : QStringLiteral("Error - failed to set new position - check comms link"));
    } else if (span) {
        noteZrtSpanRead(L::turnsOfCount(*count, *perTurn));  // the count the actuator now holds
    }
    SetControlsEnabled(true);
}

void frmConfigure::cmdSetZRTCurrentPosition_Click() { setPartTurnCount(false); }
void frmConfigure::cmdSetZRTTurns_Click() { setPartTurnCount(true); }

// --- Limits ---

void frmConfigure::rereadSpanAndPosition(LimitsTab tab) {
    // The second read passes the gate too: a link lost at the first is not asked again.
    if (tab == LimitsTab::PartTurn) {
        ReadZRTTurnsQuiet();
        if (LinkGate::Pass()) ReadZRTPositionQuiet();
    } else {
        ReadTurnsQuiet();
        if (LinkGate::Pass()) ReadPositionQuiet();
    }
}

void frmConfigure::setLimitOpen(LimitsTab tab) {
    if (!LinkGate::Pass()) return;
    if (!LinkGate::Confirm(limitsText(282), platform::MsgButtons::OkCancel, limitsText(283), platform::MsgIcon::Information, 0,
                           platform::MsgResult::Ok))
        return;
    // No still rereads the span and position; a link lost meanwhile ends the command.
    const LinkGate::UserWait wait;
    const bool sure = platform::MsgBox(limitsText(284), platform::MsgButtons::YesNo, limitsText(285), platform::MsgIcon::Critical,
                                       1) == platform::MsgResult::Yes;
    if (!wait.Pass()) return;
    SetControlsEnabled(false);
    if (sure) {
        CommFuncs::Byte b0 = 0, b1 = 0, b2 = 0;
        if (!CommFuncs::PeekUserRam3Bytes(L::kPositionAddress, b0, b1, b2)) {
            noReply("(Error 2001)");
            SetControlsEnabled(true);
            return;
        }
        if (!L::openLimitAllowed(L::countOfBytes(b0, b1, b2))) {
            limitsTell(limitsText(288));
            SetControlsEnabled(true);
            return;
        }
        // The open limit becomes the present position, byte for byte.
        if (!EepromWrites::WithEepromUnprotected(
                [&] { return CommFuncs::PokeUserRam3Bytes(L::kOpenLimitAddress, b0, b1, b2); })) {
            noReply(" (Error 2008)");
            SetControlsEnabled(true);
            return;
        }
        takeCount(held_, L::kOpenLimitAddress, {b0, b1, b2});
    }
    rereadSpanAndPosition(tab);
    SetControlsEnabled(true);
}

void frmConfigure::setLimitClosed(LimitsTab tab) {
    if (!LinkGate::Pass()) return;
    if (!LinkGate::Confirm(limitsText(271), platform::MsgButtons::OkCancel, limitsText(271), platform::MsgIcon::Information, 0,
                           platform::MsgResult::Ok))
        return;
    const LinkGate::UserWait wait;
    const bool sure = platform::MsgBox(limitsText(273), platform::MsgButtons::YesNo, limitsText(274), platform::MsgIcon::Critical,
                                       1) == platform::MsgResult::Yes;
    if (!wait.Pass()) return;
    SetControlsEnabled(false);
    if (sure) {
        const auto fail = [this](const char* error) {
            noReply(error);
            SetControlsEnabled(true);
        };
        const auto position = peekCount(L::kPositionAddress);
        if (!position) return fail(" (Error 2007)");
        const auto openLimit = peekCount(L::kOpenLimitAddress);
        if (!openLimit) return fail("(Error 2002)");
        const L::ClosedLimitResult moved = L::closedLimit(*position, *openLimit);
        if (moved.outcome == L::ClosedLimit::TooClose) {
            limitsTell(limitsText(276));
            SetControlsEnabled(true);
            return;
        }
        if (moved.outcome == L::ClosedLimit::TooLarge) {
            // The counts the actuator holds are too far apart for the span to be kept.
            limitsTell(QStringLiteral("Closed limit not set - the new open limit count does not fit the actuator's 24-bit "
                                "count"));
            SetControlsEnabled(true);
            return;
        }
        if (!pokeCount(held_, L::kOpenLimitAddress, moved.openLimit)) return fail("(Error 2003)");
        if (!pokeCount(held_, L::kPositionAddress, L::kCountBase)) return fail("(Error 2004)");
    }
    rereadSpanAndPosition(tab);
    SetControlsEnabled(true);
}

void frmConfigure::cmdSetLimOpen_Click() { setLimitOpen(LimitsTab::MultiTurn); }
void frmConfigure::cmdSetZRTOpLim_Click() { setLimitOpen(LimitsTab::PartTurn); }
void frmConfigure::cmdSetLimClosed_Click() { setLimitClosed(LimitsTab::MultiTurn); }
void frmConfigure::cmdSetZRTClLim_Click() { setLimitClosed(LimitsTab::PartTurn); }

// --- Defaults ---

void frmConfigure::sendDefaults(std::uint8_t code, LimitsTab tab) {
    if (!LinkGate::Pass()) return;
    SetControlsEnabled(false);
    const bool restore = code == kRestoreUserDefaults;
    const QString question = restore ? QStringLiteral("Do you really want to restore User Defaults? (D1)")
                                     : QStringLiteral("Do you really want to set ZR to 50% and 25 turns? (D2)");
    const QString title = restore ? QStringLiteral("Warning - About to modify Actuator configuration data")
                                  : QStringLiteral("Warning - About to modify Actuator EEPROM data");
    // No still rereads the span and position; a link lost meanwhile ends the command.
    const LinkGate::UserWait wait;
    const bool sure =
        platform::MsgBox(question, platform::MsgButtons::YesNo, title, platform::MsgIcon::Critical, 1) == platform::MsgResult::Yes;
    if (!wait.Pass()) return SetControlsEnabled(true);
    if (sure) {
        FuncRequest request = MakeRequest(kDefaultsFunction, code);
        // Whatever the answer, the actuator may have changed its configuration itself.
        const bool done = ZRfunc(request);
        ActuatorAsKnown::ImageUnknown();
        if (!done)
            lblAlert->setText(restore ? QStringLiteral("User defaults (D1) FAILED")
                                      : QStringLiteral("User defaults (D2) FAILED"));
    }
    rereadSpanAndPosition(tab);
    SetControlsEnabled(true);
}

void frmConfigure::cmdUD1_Click() { sendDefaults(kRestoreUserDefaults, LimitsTab::MultiTurn); }
void frmConfigure::cmdUD2_Click() { sendDefaults(kHalfwayAt25Turns, LimitsTab::MultiTurn); }
void frmConfigure::cmdzrtud1_Click() { sendDefaults(kRestoreUserDefaults, LimitsTab::PartTurn); }
void frmConfigure::cmdzrtud2_Click() { sendDefaults(kHalfwayAt25Turns, LimitsTab::PartTurn); }
void frmConfigure::cmdzrtud4_Click() { cmdUD4_Click(); }

// D4 sets the actuator's user defaults from its present settings: the service type and the
// wizard only, asked before the link is.
void frmConfigure::cmdUD4_Click() {
    if (!ConfigurePageRules::PowerOptionsUsable(UserDefs::CurrentUserType, true)) {
        platform::MsgBox(QStringLiteral("D4 options can only be set by Tazmek Service Engineer"),
                         platform::MsgButtons::Ok, QStringLiteral("Cannot Set D4"));
        return;
    }
    if (!LinkGate::Pass()) return;
    SetControlsEnabled(false);
    if (LinkGate::Confirm(QStringLiteral("Do you really want to set User Defaults to current values? (D4)"),
                          platform::MsgButtons::YesNo, QStringLiteral("Warning - About to modify Actuator EEPROM data"),
                          platform::MsgIcon::Critical, 1)) {
        FuncRequest request = MakeRequest(kDefaultsFunction, kCurrentAsUserDefaults);
        const bool done = ZRfunc(request);
        ActuatorAsKnown::ImageUnknown();  // its defaults area, set by the actuator itself
        if (!done) lblAlert->setText(QStringLiteral("Set defaults (D4) FAILED"));
    }
    SetControlsEnabled(true);
}
