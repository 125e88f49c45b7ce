#include "app/config/ActuatorAsKnown.h"

#include <algorithm>
#include <vector>

#include "app/config/OptionCardCopy.h"

namespace ActuatorAsKnown {

namespace {

struct Record {
    LinkGate::Origin actuator;  // the actuator connected over the link it is of
    bool imageKnown = false;
    EEPromDatDefs::Image image{};
    OptionCardSettings cards;
    std::vector<OptionCards::Kind> cardsKnown;
    bool cardsFound = false;  // the probe ran over this link: `cards` names what it found
};

// One record for each link over which something was read. An earlier link's record no longer
// changes (nothing reaches that actuator now), but the windows filled over that link still take
// what it knew.
std::vector<Record>& records() {
    static std::vector<Record> held;
    return held;
}

// The record of the actuator `filled` came from; null when nothing was read over its link, or
// when `filled` is a file's data or none.
Record* recordOf(const LinkGate::Origin& filled) {
    const LinkGate::Origin actuator = filled.ActuatorOfItsLink();
    if (actuator == LinkGate::Origin() || !filled.SameSource(actuator)) return nullptr;
    auto& all = records();
    const auto it = std::ranges::find_if(all, [&](const Record& r) { return r.actuator == actuator; });
    return it == all.end() ? nullptr : &*it;
}

// The record of the link now up, made at its first read.
Record& current() {
    const LinkGate::Origin now = LinkGate::Origin::ThisLink();
    if (Record* r = recordOf(now)) return *r;
    Record& made = records().emplace_back();
    made.actuator = now;
    return made;
}

bool known(const Record& r, OptionCards::Kind kind) { return std::ranges::find(r.cardsKnown, kind) != r.cardsKnown.end(); }

}  // namespace

void ImageRead(const EEPromDatDefs::Image& image) {
    Record& r = current();
    r.image = image;
    r.imageKnown = true;
}

void CardRead(OptionCards::Kind kind, const OptionCardSettings& settings) {
    Record& r = current();
    OptionCardCopy::CopyCard(kind, settings, r.cards);
    if (!known(r, kind)) r.cardsKnown.push_back(kind);
}

void CardsFound(const OptionCardSettings& found) {
    Record& r = current();
    r.cards.FoundSlot3Types = found.FoundSlot3Types;
    r.cards.FoundSlot5Types = found.FoundSlot5Types;
    r.cards.FoundSlot3CardVersion = found.FoundSlot3CardVersion;
    r.cards.FoundSlot5CardVersion = found.FoundSlot5CardVersion;
    r.cards.FoundOptionSoftwareVersion = found.FoundOptionSoftwareVersion;
    r.cards.ModbusSettingsType = found.ModbusSettingsType;
    r.cards.ZRTModuleVersion = found.ZRTModuleVersion;
    r.cards.ZRTBoardVersion = found.ZRTBoardVersion;
    r.cardsFound = true;
}

std::optional<KnownCards> CardsOf(const LinkGate::Origin& filled) {
    const Record* r = recordOf(filled);
    if (!r || !r->cardsFound) return std::nullopt;
    return KnownCards{r->cards, r->cardsKnown};
}

void TakeBytes(const std::function<void(EEPromDatDefs::Image&)>& put) {
    Record& r = current();
    if (r.imageKnown) put(r.image);
}

void TakeCard(OptionCards::Kind kind, const std::function<void(OptionCardSettings&)>& put) {
    Record& r = current();
    if (known(r, kind)) put(r.cards);
}

void ImageUnknown() { current().imageKnown = false; }

const EEPromDatDefs::Image* Image() {
    const Record* r = recordOf(LinkGate::Origin::ThisLink());
    return r && r->imageKnown ? &r->image : nullptr;
}

bool ImageKnownOf(const LinkGate::Origin& filled) {
    const Record* r = recordOf(filled);
    return r && r->imageKnown;
}

void Into(const LinkGate::Origin& filled, EEPromDatDefs::Image& image, OptionCardSettings& cards) {
    const Record* r = recordOf(filled);
    if (!r) return;
    if (r->imageKnown) image = r->image;
    for (const OptionCards::Kind kind : r->cardsKnown) OptionCardCopy::CopyCard(kind, r->cards, cards);
}

}  // namespace ActuatorAsKnown
