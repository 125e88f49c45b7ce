#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// The rules of talking to a Hayes-style telephone modem through the serial link window: the
// result word read out of a modem message, what each word does to the window, and how the
// hang-up string is cut into the chunks that go out with pauses between them. The window's
// handlers (Comms) send, wait and show; the decisions are here.
namespace ModemDialling {

// Status line colours (the window's lblStatus(1) background).
inline constexpr std::uint32_t kYellow = 0xFFFF00;  // RGB
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// The result word of a modem message: its capital letters A to Z, in order; every other byte
// (CR, LF, blanks, digits, lower-case letters) is left out. "\r\nNO CARRIER\r\n" -> "NOCARRIER".
QString ResultWord(const QByteArray& message);

// What a result word does.
struct WordAction {
    QString logLine;           // appended to the comms log
    bool setsStatus = false;   // the status line changes
    QString statusText;
    std::uint32_t statusColour = kWhite;
    bool enablesDial = false;  // cmdDial is enabled again
    bool lostCarrier = false;  // a redial follows when the user asked for it
    bool connects = false;     // a call is up: bytes now pass to the far end
};

// The first row whose word begins the result word acts ("OKCONNECT" is an "OK"); a word that
// begins with none is only logged as unrecognised.
WordAction ActionForWord(const QString& word);

// One chunk of the hang-up string: the characters up to a comma go out as they are and are
// followed by a pause; the characters after the last comma go out with CR and end the hang-up.
struct HangupChunk {
    QString text;
    bool last = false;
};
// ",+++,ATH0" -> "" (pause), "+++" (pause), "ATH0" CR.
QList<HangupChunk> HangupChunks(const QString& hangupString);

// The waits of the dialling handlers. The program uses the defaults; tests shorten them.
struct Timings {
    int loadPauseMs = 2000;    // load step on a modem link, before the modem is initialised (no events)
    int answerWaitMs = 2000;   // after an init, "AT" or before deciding to dial (events run)
    int hangupPauseMs = 1000;  // after each comma of the hang-up string (events run)
    int redialPauseMs = 2500;  // after a lost carrier, before the redial (no events)
    int hexSendPauseMs = 200;  // after a hex test string (no events)
    // How long the line stays quiet before the receive path hands over a modem answer whose
    // closing CR LF has not come (events run). An eighth of the answer wait, so that such an
    // answer still counts within it; far longer than any gap inside one answer (a byte takes
    // 1 ms at 9600 bit/s, 33 ms at 300 bit/s).
    int unendedAnswerMs = 250;
};
Timings& timings();
void reset();  // back to the default timings

inline constexpr char kCommandEnd = '\r';  // commands end with CR, never CR LF

}  // namespace ModemDialling
