#pragma once

// The automatic log-in of the remembered user, with which the main menu logs in without
// showing the log-in window: at its load, and from its page buttons while nobody is logged in.
//
// True when it logged the remembered user in: the remember flag is 1, the user file still holds
// the remembered name with the remembered type, and the stored verifier matches that user's
// password line. It then sets LinkMode and ConnectMode to the stored connection choice, the
// user, the user type and the COM port (stored indices brought into their ranges), and shows the
// serial link window for a modem choice. False otherwise, with nothing changed; a wizard session
// is never remembered, so it never logs in by itself.
bool AutoLogin();
