// Placeholder for the voice player: the voice is marked as playing (a closing text box stops it), nothing sounds.
#include "screens/VoicePending.h"

#include "shell/Hooks.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

void PlayVoice(const char* name) {
    gVoicePlaying = 1;
    DebugLog("PlayVoice = %s \n", name ? name : "");
}
