/*
 * Turns a modem message into an action in two steps: ResultWord reduces it to its capital letters,
 * and ActionForWord looks that word up in a fixed table and returns what to log, show and enable.
 * HangupChunks separately cuts the hang-up string at its commas. Nothing here sends or waits; the
 * only shared state that changes is the Timings object.
 */
#include "app/comms/ModemDialling.h"

#include <array>

namespace ModemDialling {

QString ResultWord(const QByteArray& message) {
    QString word;
    for (const char c : message)
        if (c >= 'A' && c <= 'Z') word.append(QChar(c));
    return word;
}

namespace {

struct WordRow {
    const char* word;
    const char* logLine;
    const char* statusText;
    std::uint32_t colour;
    bool enablesDial;
    bool lostCarrier;
};

// Tested in this order; the first whose word begins the result word acts.
const std::array<WordRow, 8> kWordRows{{
    {"CONNECT", "MODEM data connection established (CONNECT)", "CONNECTED", kYellow, false, false},
    {"NOCARRIER", "MODEM data connection lost (NOCARRIER)", "NO DATA CARRIER", kWhite, true, true},
    {"RING", "Ring Signal Detected (RING)", "INCOMING CALL", kGreen, false, false},
    {"NOANSWER", "No Answer", "NO ANSWER", kRed, true, false},
    {"NODIALTONE", "No Dialtone", "NO DIALTONE", kRed, true, false},
    {"BUSY", "Line is BUSY (BUSY)", "Line is BUSY (BUSY)", kWhite, true, false},
    {"ERROR", "Error in command", "ERROR in command", kRed, true, false},
    {"OK", "Command Successful (OK)", "Command OK", kWhite, true, false},
}};

}  // namespace

WordAction ActionForWord(const QString& word) {
    for (const WordRow& row : kWordRows) {
        // A prefix match, so text after the word does no harm: "CONNECT 9600/ARQ" arrives as
        // "CONNECTARQ" and still connects.
        if (!word.startsWith(QLatin1String(row.word))) continue;
        WordAction a;
        a.logLine = QString::fromLatin1(row.logLine);
        a.setsStatus = true;
        a.statusText = QString::fromLatin1(row.statusText);
        a.statusColour = row.colour;
        a.enablesDial = row.enablesDial;
        a.lostCarrier = row.lostCarrier;
        // Recognised by position, so the CONNECT row must stay first in the table.
        a.connects = &row == &kWordRows.front();  // "CONNECT"
        return a;
    }
    WordAction a;
    a.logLine = QStringLiteral("Unrecognised String Received: <") + word + QStringLiteral(">");
    return a;
}

QList<HangupChunk> HangupChunks(const QString& hangupString) {
    QList<HangupChunk> chunks;
    QString chunk;
    for (const QChar c : hangupString) {
        if (c == QLatin1Char(',')) {
            chunks.append({chunk, false});
            chunk.clear();
        } else {
            chunk.append(c);
        }
    }
    // Added even when empty, so exactly one chunk is last: "+++," gives "+++" and then an empty
    // last chunk.
    chunks.append({chunk, true});
    return chunks;
}

Timings& timings() {
    static Timings t;
    return t;
}

// Assigns over the same object, so references already taken from timings() see the defaults too.
void reset() { timings() = Timings{}; }

}  // namespace ModemDialling
