#pragma once
#include <QString>

#include "app/comms/LinkGate.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/configuration/ConfigureCollect.h"

// The configuration page's Save, once its values are collected and a file is chosen: the values
// go into the configuration the page holds (the one its fill took), are packed into its image with
// the user notes, and that image with its option cards and version is written to the file.
// Nothing another window, Control Options or a log-in has read or loaded since the fill goes into
// the file. Memory takes the values only once the file has been written whole, and only while it
// still holds the page's configuration.
namespace ConfigureSave {

using Outcome = HeldConfigurationSave::Outcome;
using Result = HeldConfigurationSave::Result;

// `values`: the page's values as collected (the part-turn size and speed with them on a part-turn
// actuator). `held`: the page's configuration; when memory still holds it, the file was written
// and the page holds edits of the user's (`settingsFrom` edited), the settings variables (and the
// part-turn card's settings) take the values and their stamp becomes `settingsFrom`, which the
// image packed from them then takes too; a part-turn size or speed changed marks the card's stamp
// edited; `held` notes the settings' stamp.
Result WriteConfigurationFile(const ConfigureCollect::Values& values, HeldConfiguration& held,
                              LinkGate::Origin settingsFrom, const QString& path);

}  // namespace ConfigureSave
