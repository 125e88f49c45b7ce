#pragma once
#include <Qt>
#include <initializer_list>
#include <vector>

class CommsLogView;
class QCheckBox;
class QWidget;

// The "Deb&ug" box of a link window. Its tick opens the debug log: the received frames dumped into
// the comms log and the tall window that shows the log. Only a session with the service tools
// (UserDefs::HasServiceAccess) has it, from the window's load on and whatever the settings hold or
// code sets: for any other session the box stays unticked and locked. The tick the settings hold
// is kept apart from the box, and a session without the rights saves back the tick it loaded: it
// neither sees nor clears the tick that a service or wizard session stored.
//
// The log itself follows the same rights: its view draws it, and Copy and Clear act on it, only
// for a session with them (CommsLogView), and the buttons that copy or clear it are enabled with
// the box.
class DebugOption {
public:
    explicit DebugOption(QCheckBox& box) : box_(box) {}

    // Whether the session has the debug log.
    static bool SessionHasRights();

    // The tick the settings hold, as read at the window's load and activation: the box shows it
    // to a session with the rights.
    void Load(Qt::CheckState stored);
    // The tick the settings are to hold.
    Qt::CheckState Stored() const { return stored_; }
    // To be called first by the box's change handling (a change by the user or by code). True
    // when the change stands, and then the tick of a session with the rights is the one to store;
    // false when the box has been put back to unticked, whose own change handling has run.
    bool TakeChange();
    // The box by the session's rights: unticked and locked without them, enabled with them; the
    // log's controls (GuardLog) enabled likewise and its view drawn by them. True when the session
    // has them.
    bool ApplyRights();
    // The comms log's view and the controls that copy or clear the log: they follow the box's
    // rights, from now on and at each ApplyRights.
    void GuardLog(CommsLogView& view, std::initializer_list<QWidget*> controls);

private:
    void applyToLog(bool rights);

    QCheckBox& box_;
    Qt::CheckState stored_ = Qt::Unchecked;
    CommsLogView* view_ = nullptr;
    std::vector<QWidget*> logControls_;
};
