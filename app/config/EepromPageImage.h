#pragma once
#include <QString>
#include <QStringList>

#include "app/comms/LinkGate.h"
#include "app/common/EEPromDatDefs.h"

// What the EEPROM page holds of its own: the image its Get data read or its Load loaded, where
// that came from, and what goes with it into a file. The page sends, saves, shows and compares
// this image alone. Other windows read and pack the shared configuration image as they go (a Get
// Settings fills it, a configuration page's Save packs its controls into it); none of that is
// what this page got, so none of it changes what the page sends or saves.
struct EepromPageImage {
    enum class Source {
        None,      // nothing got yet: the page's blank image, which is never sent
        Actuator,  // the page's Get data read it from the actuator
        File,      // the page's Load read it from a file
    };
    Source source = Source::None;
    EEPromDatDefs::Image image{};
    // The stamp of what the image came from: the link its Get data ran over, or its Load. The
    // user's fills of the image keep it, as an edit keeps the stamp of what it edits.
    LinkGate::Origin origin;
    // The "MAIN_SW" value that goes with the image: the version its Get data read, or what its
    // file named (null: the file had no such line, and a save writes none either).
    QString mainSoftware;
    // Loaded from a file: the option card lines and the option software line the file held,
    // as it held them and in its order, so that the file saved again names the same cards.
    QStringList fileOptionLines;
};
