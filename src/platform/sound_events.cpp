// SPDX-License-Identifier: MIT
#include "platform/sound_events.h"

#include <canberra.h>

namespace marvend {

// The context exists only once a Play has created it, so a watcher that never played has nothing
// to destroy.
CanberraSoundEvents::~CanberraSoundEvents() {
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

bool CanberraSoundEvents::Play(const std::string& eventId, const std::string& description) {
    if (context_ == nullptr) {
        // On failure the pointer is set back to null, so this call returns false and the next Play
        // tries to connect again.
        if (ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        // The application's properties are set once, when the context is made, and hold for every
        // later sound.
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Marvend",
                                CA_PROP_APPLICATION_ID, "io.github.marvend.Marvend",
                                CA_PROP_APPLICATION_ICON_NAME, "io.github.marvend.Marvend",
                                nullptr);
    }
    // Id 0: the sound is never cancelled; the call returns while it plays.
    return ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId.c_str(),
                           CA_PROP_EVENT_DESCRIPTION, description.c_str(), nullptr) == CA_SUCCESS;
}

}  // namespace marvend
