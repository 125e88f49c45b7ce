#pragma once
class QLabel;

// A window's status line reports what its last command did over the link; that is of the link's
// actuator and ends with the link (LinkGate::OnNewLink).
namespace StatusLine {

// At every new log-in or call the line shows again the text it shows now, and is hidden or not
// as it is now. Called as the window is made, once the line has its first text.
void ClearOnNewLink(QLabel* line);

}  // namespace StatusLine
