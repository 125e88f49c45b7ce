#pragma once
#include <QString>

#include "app/comms/LinkGate.h"
#include "app/pages/configuration/ConfigureCollect.h"

// The configuration page's Save, once its values are collected and a file is chosen: the values
// go into the settings variables, are packed into the configuration image with the user notes, and
// the image with its option cards is written to the file. All of that holds only once the file has
// been written whole: when the values do not fit the image or the file cannot be written, the
// settings variables, the image and their origins are put back as they were.
namespace ConfigureSave {

enum class Outcome {
    Saved,
    DoesNotFit,  // a value does not fit its bytes of the image (`field` names it)
    NotWritten   // the file writer has said why
};

struct Result {
    Outcome outcome = Outcome::Saved;
    QString field;
};

// `values`: the page's values as collected. `settingsFrom`: the origin the settings variables take
// with them; none when they hold values that were neither read nor sent (an edit saved to a file
// only), which the image packed from them then no longer counts as either.
Result WriteConfigurationFile(const ConfigureCollect::Values& values, LinkGate::Origin settingsFrom, const QString& path);

}  // namespace ConfigureSave
