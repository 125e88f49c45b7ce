/*
 * Opens a raw pseudo-terminal pair on construction and closes both ends on hang-up or destruction;
 * -1 marks an end not held, so hangUp can run more than once.
 */
#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&peerFd_, &deviceFd_, name, &raw, nullptr) != 0) {
        peerFd_ = deviceFd_ = -1;
        return;
    }
    fcntl(peerFd_, F_SETFL, fcntl(peerFd_, F_GETFL) | O_NONBLOCK);
    devicePath_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal() { hangUp(); }

void PseudoTerminal::hangUp() {
    if (peerFd_ >= 0) close(peerFd_);
    if (deviceFd_ >= 0) close(deviceFd_);
    peerFd_ = deviceFd_ = -1;
}
