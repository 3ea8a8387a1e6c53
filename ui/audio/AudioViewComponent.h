#pragma once
// Music, one-shot sounds and haptic pulses, following the player's switches (PlayerSettings.h), which are
// read at every play.
//
//     AudioViewComponentSystem::PlaySoundByDefault(audio, "SE_吃金币").StartDetached();
//     VibrationComponentSystem::Play(vibration);
//
// Every sound is a pooled template object under "AudioPoolRoot" that plays its clip and goes back to its
// pool when the clip's length has passed on the scaled game clock. The default sound template takes any
// clip; a pooled object keeps its last clip, so repeating a sound loads nothing. A clip is released once no
// pooled source holds it any more, never while another source still plays it.

#include <cstdint>
#include <string>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"

namespace forge {

// The templates and clips played by address.
FORGE_USED_ADDRESS(kMusicTemplate, "音乐模板");
FORGE_USED_ADDRESS(kSoundTemplate, "音效模板");
FORGE_USED_ADDRESS(kSoundUpgrade, "SE_升级按钮");
FORGE_USED_ADDRESS(kSoundCoin, "SE_吃金币");
FORGE_USED_ADDRESS(kSoundGem, "SE_吃金币2");
FORGE_USED_ADDRESS(kSoundForging1, "音效锻造1");
FORGE_USED_ADDRESS(kSoundForging2, "音效锻造2");
FORGE_USED_ADDRESS(kSoundForging3, "音效锻造3");

class AudioViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(AudioViewComponent, Entity)

    // "AudioPoolRoot", kept across engine scene loads; every sound object lives under it.
    eng::Ref<eng::Node> audioRootTransform;
    // The source of the music template's instance.
    eng::Ref<eng::AudioSource> bgmAudioSrc;
    // How many sources hold each clip loaded under this component's Id (the music source included).
    CsDictionary<std::string, int> clipHolders;
};

class AudioViewComponentSystem {
public:
    // With music on: loads the music clip (TbUniversalConfig.BgmPath) once, then plays it from its start.
    static CoTask<> PlayBgm(AudioViewComponent* self);
    static void StopBgm(AudioViewComponent* self);
    // PlaySoundByAudio with the default sound template.
    static CoTask<> PlaySoundByDefault(AudioViewComponent* self, std::string clipPath);
    // With sound on: a pooled object of `templatePath` plays the clip `clipPath` once. Silence (no object,
    // no clip) completes quietly; a failed fetch or load fails the task.
    static CoTask<> PlaySoundByAudio(AudioViewComponent* self, std::string templatePath, std::string clipPath);
    // With sound on: a pooled object of `templatePath` plays its own clip once.
    static CoTask<> PlaySoundByTemplate(AudioViewComponent* self, std::string templatePath);

    // The component of an entity's client scene, or null.
    static AudioViewComponent* Of(Entity* from);
};

// The sound player of one area (a world, the village, the battle field); only the area on screen is heard.
class AudioPlayerView final : public Entity, public IAwake<> {
    FORGE_ENTITY(AudioPlayerView, Entity)

    bool isMute = true;  // from the moment it is added
};

class AudioPlayerViewSystem {
public:
    static void Mute(AudioPlayerView* self) { self->isMute = true; }
    static void UnMute(AudioPlayerView* self) { self->isMute = false; }
    // Unless muted, AudioViewComponentSystem::PlaySoundByTemplate on the player's client scene.
    static CoTask<> PlaySoundByTemplate(AudioPlayerView* self, std::string templatePath);
};

class VibrationViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(VibrationViewComponent, Entity)
};

class VibrationComponentSystem {
public:
    // With vibration on, one emphasis pulse (amplitude 0.2, frequency 0.3); returns at once.
    static void Play(VibrationViewComponent* self);
};

}  // namespace forge
