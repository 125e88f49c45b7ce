#pragma once
#include <QObject>
#include <QSerialPort>
#include <QString>

// Whether the link to the actuator or the setting tool is still there. A lost link is an event:
// a read or write error, a hang-up or a device that went away on the serial port, or the IrDA
// link's disconnection, marks it lost at once. From then on every exchange fails at once instead
// of waiting out its time-out, the lamps and the log-in window's status say so, and nothing
// opens the port again by itself: the user logs in again, and the log-in identifies the actuator
// (or the tool) anew before anything is written to it.
namespace LinkState {

// Told of the loss by a signal, so that windows connect with themselves as the context and are
// disconnected when they go.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void lost(const QString& reason);
};
Notifier& notifier();

bool Lost();
// What went, as the first line of the message ("The port reported a read error.").
QString LostReason();

// Marks the link lost (a second report changes nothing), writes the reason in the active link's
// log, tells the watchers and then the user (TellUser).
void MarkLost(const QString& reason);

// Tells the user that the link is lost and that logging in again is the way back: once for each
// user action. The rest of that action's plain messages are held back (its status line says that
// it failed), so one failed action gives one message. The hold-back starts as the box opens, so a
// timer, a port report or an IrDA event that meets the loss while the user reads it stays quiet.
void TellUser();
// The message of TellUser.
QString NoticeText();

// The serial port errors that mean the link is gone: a read or write error, or a resource error
// (the device vanished, the line hung up). Their description for the log and status lines;
// an empty text for the errors that do not end the link (a failed open, a time-out).
QString LossForPortError(QSerialPort::SerialPortError error);
// Marks the link lost when `error` is one of those; true when it was.
bool ReportPortError(QSerialPort::SerialPortError error);

// An exchange, or a raw write, refused because the link is lost: a command that went on after
// the loss instead of stopping at its first failure (the gate stops commands before they try).
void NoteRefused();
int RefusedSinceLoss();

// The milliseconds of waiting the program asked for since the loss (0 while the link is whole):
// how long the command that met the loss went on waiting, on the program's own account.
long long WaitedSinceLossMs();

// A new log-in: the link it brings up starts whole, nothing has been read over it, and nothing
// of the link before it (its adaptor mode, its status text) is left to decide what this one does
// or says.
void Clear();
void reset();

}  // namespace LinkState
