#pragma once
#include "app/comms/LinkGate.h"

// Which link the device values a window shows came over. A window that sends what it shows
// keeps one, stamped where its controls are filled: its own read over the link, or a file the
// user chose in it, stamps the link now up; a refill from the settings variables takes their
// stamp; its defaults carry none. A user's edit changes nothing here: it keeps the stamp of the
// values it edits. The window's Send asks the gate with this stamp, so values shown since an
// earlier link (another actuator's) never go to the actuator now connected, whatever another
// window has read since.
class ShownOrigin {
public:
    void FilledOverThisLink() { origin_ = LinkGate::Origin::ThisLink(); }
    void FilledFromSettings() { origin_ = LinkGate::OriginOf(LinkGate::Read::Settings); }
    // A refill from one option card's settings takes that card's stamp: a read or file that did
    // not hold the card left it an earlier link's (or none).
    void FilledFromCard(OptionCards::Kind card) { origin_ = LinkGate::OriginOfCard(card); }
    void FilledWith(LinkGate::Origin origin) { origin_ = origin; }
    // A fill that left a value out (one a control refused, which the window has told): the
    // controls it did not reach still show what they showed before. Those are the window's
    // defaults or this link's values, and then the whole counts as `origin`'s; or they are an
    // earlier link's, and then the whole stays of that link.
    void FilledPartly(LinkGate::Origin origin) {
        if (origin_ == LinkGate::Origin() || origin_.IsThisLink()) origin_ = origin;
    }

    LinkGate::Origin origin() const { return origin_; }

    // The gate of a command that sends shown values: Pass(), then one message asking for the
    // window's read commands when what it shows was not filled over this link.
    bool PassToSend() const { return LinkGate::PassToSend(origin_, LinkGate::Read::Settings); }

    // The gate of a command that sends shown settings of an option card into the slot `channel`:
    // PassToSend(), and `card` found there over this link (LinkGate::PassToWriteCard). One
    // message when either fails: what the slot holds comes first once the probe of this link has
    // found it (no read can change it); before that, the read this window asks for.
    bool PassToSendCard(OptionCards::Kind card, int channel) const {
        if (!LinkGate::CardsFoundOverThisLink()) return PassToSend() && LinkGate::PassToWriteCard(card, channel);
        return LinkGate::PassToWriteCard(card, channel) && PassToSend();
    }

    // The shown values were copied into the settings variables: these now count as read over
    // this link only while both they and the shown values did.
    void CopiedIntoSettings() const {
        const bool both = origin_.IsThisLink() && LinkGate::ReadOverThisLink(LinkGate::Read::Settings);
        LinkGate::SetOrigin(LinkGate::Read::Settings, both ? LinkGate::Origin::ThisLink() : LinkGate::Origin());
    }

private:
    LinkGate::Origin origin_;  // none: the window's defaults
};
