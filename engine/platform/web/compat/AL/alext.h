/* Browser build: the OpenAL over Web Audio has no extension header. The audio backend asks
   alIsExtensionPresent first (false here) before using AL_SOFT_deferred_updates, so the two
   calls only need to exist. */
#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#ifdef __cplusplus
extern "C" {
#endif
static inline void alDeferUpdatesSOFT(void) {}
static inline void alProcessUpdatesSOFT(void) {}
#ifdef __cplusplus
}
#endif
