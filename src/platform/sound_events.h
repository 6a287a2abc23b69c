// SPDX-License-Identifier: MIT
#pragma once

#include <string>

struct ca_context;

namespace marvend {

/// The desktop's event sounds, named as in the freedesktop sound theme ("bell", "message"). The
/// beep uses them where the display server has no bell (Wayland); tests put a recording stand-in
/// in their place.
class SoundEvents {
  public:
    virtual ~SoundEvents() = default;
    /// Starts the sound `eventId` and returns at once; `description` says what it is for (the
    /// sound server may show it). False when it cannot be played: no sound server, no such sound
    /// in the theme, sounds switched off.
    virtual bool Play(const std::string& eventId, const std::string& description) = 0;
};

/// Event sounds through libcanberra: the user's sound theme played by the desktop's sound server
/// (PipeWire or PulseAudio, else ALSA). The connection is made at the first sound.
class CanberraSoundEvents final : public SoundEvents {
  public:
    CanberraSoundEvents() = default;
    ~CanberraSoundEvents() override;
    CanberraSoundEvents(const CanberraSoundEvents&) = delete;
    CanberraSoundEvents& operator=(const CanberraSoundEvents&) = delete;

    bool Play(const std::string& eventId, const std::string& description) override;

  private:
    ca_context* context_ = nullptr;
};

}  // namespace marvend
