#include "app/config/SentIntoMemory.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/comms/LinkGate.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/ConfigFetch.h"
#include "app/config/HeldConfiguration.h"
#include "app/config/SettingsPacking.h"

namespace SentIntoMemory {

namespace {

// Of the actuator connected over this link, edited or not (not a file, not an earlier link).
bool ofThisActuator(const LinkGate::Origin& origin) { return origin.SameSource(LinkGate::Origin::ThisLink()); }

template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The settings variables take the values that the bytes taken change, and keep the others as they
// are (a saved, unsent edit among them). What they hold is first packed over memory's image, so
// that a byte taken that equals the image but not an edit in the variables still counts.
void takeIntoVariables(const std::function<void(EEPromDatDefs::Image&)>& bytes) {
    namespace C = ConfigControlSettings;
    // Each variable: as it is now, and as the image before gives it.
    struct Variable {
        std::function<void()> noteBefore;
        std::function<void()> keepUnchanged;
    };
    std::vector<Variable> variables;
    C::ForEachImageVariable([&variables](auto& v) {
        using T = std::remove_reference_t<decltype(v)>;
        auto values = std::make_shared<std::pair<T, T>>(v, v);  // now, from the image before
        variables.push_back({[&v, values] { values->second = v; },
                             [&v, values] {
                                 if (same(v, values->second)) v = values->first;
                             }});
    });
    const EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
    const LinkGate::Origin imageStamp = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    EEPromDatDefs::Image before = image;
    if (C::PackEEPROMImage()) before = EEPromDatDefs::EEPROMImage;
    EEPromDatDefs::Image after = before;
    bytes(after);

    EEPromDatDefs::EEPROMImage = before;
    C::UnpackEEPROMImage();
    for (const Variable& v : variables) v.noteBefore();
    EEPromDatDefs::EEPROMImage = after;
    C::UnpackEEPROMImage();
    for (const Variable& v : variables) v.keepUnchanged();
    EEPromDatDefs::EEPROMImage = image;
    LinkGate::SetOrigin(LinkGate::Read::EepromImage, imageStamp);
}

// The identification texts, the user notes and the manufacturing data: image bytes 12-254.
bool textAreasDiffer(const EEPromDatDefs::Image& a, const EEPromDatDefs::Image& b) {
    constexpr int kFirst = 12, kEnd = 255;
    return !std::equal(a.begin() + kFirst, a.begin() + kEnd, b.begin() + kFirst);
}

// The texts made again from the actuator's text areas as now known, where a write changed them;
// a text the user changed and nothing wrote stays changed.
void takeIntoTexts(const EEPromDatDefs::Image actuator) {
    const HeldConfiguration::Texts was = HeldConfiguration::Texts::FromMemory();
    const EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
    EEPromDatDefs::EEPROMImage = actuator;
    ReadImageTexts(QStringLiteral("..."), was.origin);
    EEPromDatDefs::EEPROMImage = image;
    HeldConfiguration::Texts::FromMemory().WithChangesOf(was).IntoMemory();
}

}  // namespace

bool SettingsOfThisActuator() {
    return GetAndSaveSettings::SettingsLoaded && ofThisActuator(LinkGate::OriginOf(LinkGate::Read::Settings));
}

bool SettingsAsTheActuatorHolds() { return SettingsOfThisActuator() && ActuatorAsKnown::Image() != nullptr; }

std::optional<std::uint8_t> PasswordAsTheActuatorHolds() {
    if (!SettingsAsTheActuatorHolds()) return std::nullopt;
    const std::uint8_t password = GetAndSaveSettings::ActuatorPassword;
    if ((*ActuatorAsKnown::Image())[std::size_t(GetAndSaveSettings::kActuatorPasswordIndex)] != password) return std::nullopt;
    return password;
}

TakenBy Take(const Taken& taken) {
    const EEPromDatDefs::Image* known = ActuatorAsKnown::Image();
    const std::optional<EEPromDatDefs::Image> knownBefore =
        known ? std::optional<EEPromDatDefs::Image>(*known) : std::nullopt;
    if (taken.bytes) ActuatorAsKnown::TakeBytes(taken.bytes);
    if (taken.card) ActuatorAsKnown::TakeCard(*taken.card, taken.cardSettings);

    TakenBy by;
    if (taken.bytes) {
        by.variables = SettingsOfThisActuator();
        if (by.variables) takeIntoVariables(taken.bytes);
        const EEPromDatDefs::Image imageBefore = EEPromDatDefs::EEPROMImage;
        by.image = ofThisActuator(LinkGate::OriginOf(LinkGate::Read::EepromImage));
        if (by.image) {
            taken.bytes(EEPromDatDefs::EEPROMImage);
            EEPromDatDefs::UpdateImageChecksums();
        }
        // The texts are made from the actuator's areas as known, or else from memory's image of it.
        const EEPromDatDefs::Image* areas = known ? known : by.image ? &EEPromDatDefs::EEPROMImage : nullptr;
        by.texts = areas && ofThisActuator(LinkGate::OriginOf(LinkGate::Read::TextAreas));
        if (by.texts && textAreasDiffer(known ? *knownBefore : imageBefore, *areas)) takeIntoTexts(*areas);
    }
    by.card = taken.card && ofThisActuator(LinkGate::OriginOfCard(*taken.card));
    if (by.card) taken.cardSettings(OptionDefs::Settings);
    return by;
}

bool IntoOwnImage(const LinkGate::Origin& own, EEPromDatDefs::Image& image,
                  const std::function<void(EEPromDatDefs::Image&)>& bytes) {
    if (!bytes || !ofThisActuator(own)) return false;
    bytes(image);
    return true;
}

std::function<void(EEPromDatDefs::Image&)> BytesOf(const EEPromDatDefs::Image& from, std::vector<int> indexes) {
    return [from, indexes = std::move(indexes)](EEPromDatDefs::Image& into) {
        for (const int i : indexes) into[std::size_t(i)] = from[std::size_t(i)];
    };
}

std::function<void(EEPromDatDefs::Image&)> BytesAtRam(std::vector<RamRun> runs) {
    return [runs = std::move(runs)](EEPromDatDefs::Image& into) {
        for (const RamRun& run : runs)
            for (std::size_t k = 0; k < run.bytes.size(); ++k)
                into[std::size_t(EEPromDatDefs::ImageIndexOfRam(run.address + int(k)))] = run.bytes[k];
    };
}

}  // namespace SentIntoMemory
