#pragma once
#include <QString>

// A pseudo-terminal pair: the program opens the device path as its serial port while a simulated
// peer reads and writes the other end.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return peerFd_ >= 0; }
    // The path the program opens, /dev/pts/N.
    QString devicePath() const { return devicePath_; }
    // The peer's end, raw mode, non-blocking.
    int peerFd() const { return peerFd_; }
    // Closes both ends held here: the program's open port then reads an error (the line hung up).
    void hangUp();

private:
    int peerFd_ = -1;
    int deviceFd_ = -1;  // held open so the pair stays up between the program's opens
    QString devicePath_;
};
