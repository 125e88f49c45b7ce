#pragma once

// The automatic log-in of the remembered user, with which the main menu logs in without
// showing the log-in window: at its load, and from its page buttons while nobody is logged in.
//
// True when it logged the remembered user in: the remember flag is 1, the user file still holds
// the remembered name with the remembered type, the stored verifier matches that user's
// password line, and the link of the stored connection choice came up. It then sets the user,
// the user type and the COM port (stored indices brought into their ranges) and brings up that
// link as a log-in would: the IrDA link window with its stack for serial IrDA (LinkMode 1), the
// serial link window with its dial panel for the modem (LinkMode 2), the serial link window with
// the stored adaptor's line settings for USB IrDA (LinkMode 2 with UsbIrdaMode, ConnectMode 3),
// none off-line. False otherwise, with the session as it was (the caller then shows the log-in
// window); a wizard session is never remembered, so it never logs in by itself.
bool AutoLogin();
