#pragma once
#include <QString>
#include <functional>

// Plays a sound file without waiting for it to end. Tests install a hook that records the file
// instead of playing it.
namespace platform {

using SoundHook = std::function<void(const QString& path)>;
void setSoundHook(SoundHook hook);  // empty: the desktop plays the file

// Plays the WAV file at `path` through the desktop's sound player (PulseAudio's paplay or ALSA's
// aplay, whichever is installed). A missing file or a machine without a player plays nothing.
void PlaySoundFile(const QString& path);

}  // namespace platform
