#include "app/session/MenuPageRules.h"

#include "app/common/OptionDefs.h"

namespace MenuPageRules {
namespace {

struct Rect {
    int left, right, top, bottom;  // exclusive bounds, twips
};

// In the order they are tested; the first that holds the point decides.
constexpr std::array<Rect, 8> kHotRegions{{
    {255, 1560, 1365, 2295},
    {1095, 2895, 2505, 3960},
    {1575, 2730, 4185, 5535},
    {5325, 6210, 3060, 4290},
    {3735, 5055, 2235, 4080},
    {2985, 3870, 4245, 5370},
    {1665, 5100, 210, 1450},
    {6765, 8025, 3795, 4800},
}};

// An option counts as found when a channel's whole word equals its bit: a channel holding two
// modules matches neither.
bool found(std::int32_t slot3, std::int32_t slot5, std::int32_t bit) { return slot3 == bit || slot5 == bit; }

QString shown(const char* caption, bool isFound) {
    const QString text = QString::fromLatin1(caption);
    return isFound ? text : QLatin1Char('(') + text + QLatin1Char(')');
}

OptionCaptions commonCaptions(std::int32_t slot3, std::int32_t slot5) {
    namespace bits = OptionTypeBits;
    OptionCaptions result;
    result.captions[Trevolant] = shown("Trevolant", found(slot3, slot5, bits::Trevolant));
    result.captions[Corvasc] = shown("Corvasc", found(slot3, slot5, bits::CorvascDigital));
    result.captions[Profibus] = shown("Profibus", found(slot3, slot5, bits::Profibus));
    result.captions[Devicenet] = shown("Devicenet", found(slot3, slot5, bits::DeviceNet));
    result.zrtFound = found(slot3, slot5, bits::ZRT);
    result.captions[ZRT] = shown("ZRT", result.zrtFound);
    return result;
}

}  // namespace

int HotRegionAt(int x, int y) {
    for (std::size_t i = 0; i < kHotRegions.size(); ++i) {
        const Rect& r = kHotRegions[i];
        if (x > r.left && x < r.right && y > r.top && y < r.bottom) return static_cast<int>(i) + 1;
    }
    return 0;
}

OptionCaptions CaptionsAfterScan(const OptionCards::Slots& cards) {
    OptionCaptions result = commonCaptions(cards.types3, cards.types5);
    // Each channel's own card version tells a Modbus card from a Vesk module: with one of each
    // fitted, both pages are offered.
    const auto kindFound = [&cards](OptionCards::Kind kind) { return cards.kindOn(3) == kind || cards.kindOn(5) == kind; };
    result.captions[VeskOption] = shown("Vesk Option", kindFound(OptionCards::Kind::Vesk));
    result.captions[Modbus] = shown("Modbus", kindFound(OptionCards::Kind::Modbus));
    return result;
}

OptionCaptions CaptionsAfterCheck(std::int32_t slot3, std::int32_t slot5, const QString& currentVeskCaption) {
    OptionCaptions result = commonCaptions(slot3, slot5);
    result.captions[VeskOption] = currentVeskCaption;
    result.captions[Modbus] = shown("Modbus", found(slot3, slot5, OptionTypeBits::ModbusType));
    return result;
}

OptionCaptions CaptionsNothingFound() { return CaptionsAfterScan({}); }

}  // namespace MenuPageRules
