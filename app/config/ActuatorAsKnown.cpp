#include "app/config/ActuatorAsKnown.h"

#include <algorithm>
#include <vector>

#include "app/comms/LinkGate.h"
#include "app/config/OptionCardCopy.h"

namespace ActuatorAsKnown {

namespace {

struct Record {
    LinkGate::Origin link;  // the link it is of
    bool imageKnown = false;
    EEPromDatDefs::Image image{};
    OptionCardSettings cards;
    std::vector<OptionCards::Kind> cardsKnown;
};

// The record of the link now up: one of an earlier link is of another actuator, and is dropped.
Record& record() {
    static Record r;
    if (r.link != LinkGate::Origin::ThisLink()) {
        r = Record{};
        r.link = LinkGate::Origin::ThisLink();
    }
    return r;
}

bool known(const Record& r, OptionCards::Kind kind) { return std::ranges::find(r.cardsKnown, kind) != r.cardsKnown.end(); }

}  // namespace

void ImageRead(const EEPromDatDefs::Image& image) {
    Record& r = record();
    r.image = image;
    r.imageKnown = true;
}

void CardRead(OptionCards::Kind kind, const OptionCardSettings& settings) {
    Record& r = record();
    OptionCardCopy::CopyCard(kind, settings, r.cards);
    if (!known(r, kind)) r.cardsKnown.push_back(kind);
}

void TakeBytes(const std::function<void(EEPromDatDefs::Image&)>& put) {
    Record& r = record();
    if (r.imageKnown) put(r.image);
}

void TakeCard(OptionCards::Kind kind, const std::function<void(OptionCardSettings&)>& put) {
    Record& r = record();
    if (known(r, kind)) put(r.cards);
}

void ImageUnknown() { record().imageKnown = false; }

const EEPromDatDefs::Image* Image() {
    const Record& r = record();
    return r.imageKnown ? &r.image : nullptr;
}

void Into(EEPromDatDefs::Image& image, OptionCardSettings& cards) {
    const Record& r = record();
    if (r.imageKnown) image = r.image;
    for (const OptionCards::Kind kind : r.cardsKnown) OptionCardCopy::CopyCard(kind, r.cards, cards);
}

}  // namespace ActuatorAsKnown
