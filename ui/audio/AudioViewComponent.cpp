#include "ui/audio/AudioViewComponent.h"

#include <optional>

#include "config/ConfigComponent.h"
#include "platform/engine/haptics/Haptics.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/settings/PlayerSettings.h"
#include "ui/time/GameTimeWait.h"

namespace forge {

namespace {

AddressableContainerComponent* AssetsOf(Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    auto* assets = scene ? scene->GetComponent<AddressableContainerComponent>() : nullptr;
    if (!assets) throw InvalidOperationException("the scene of the audio component has no asset container");
    return assets;
}

ViewObjectPoolContainer* SoundPools() {
    ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance;
    if (!pools) throw InvalidOperationException("no view object pools for the sounds");
    return pools;
}

std::string MusicPath() {
    ConfigComponent* config = ConfigComponent::Instance();
    Tables* tables = config ? ConfigComponentSystem::GetTables(config) : nullptr;
    if (!tables) throw InvalidOperationException("the music clip is named by the tables, which are not loaded");
    return tables->TbUniversalConfig.BgmPath();
}

void Hold(AudioViewComponent* self, const std::string& clip) {
    if (int* n = self->clipHolders.Find(clip)) {
        ++*n;
    } else {
        self->clipHolders.Add(clip, 1);
    }
}

// The source gives up its clip; the load goes once nobody holds the clip.
void Drop(AudioViewComponent* self, const std::string& clip) {
    int* n = self->clipHolders.Find(clip);
    if (n && --*n > 0) return;
    self->clipHolders.Remove(clip);
    AddressableContainerComponentSystem::Release(AssetsOf(self), self->Id, clip);
}

// Gives `source` the clip at `clipPath` unless it has it already.
CoTask<> SwitchClip(AudioViewComponent* self, eng::AudioSource* source, std::string clipPath) {
    Ref<AudioViewComponent> keep = self;
    eng::Ref<eng::AudioSource> src = source;
    if (const auto& current = source->Clip()) {
        if (current->Name() == clipPath) co_return;
        const std::string old = current->Name();
        source->SetClip(nullptr);
        Drop(self, old);
    }
    std::shared_ptr<eng::AudioClip> clip =
        co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::AudioClip>(AssetsOf(self), self->Id, clipPath);
    if (keep->IsDisposed() || !clip) co_return;
    Hold(keep.get(), clipPath);
    if (eng::AudioSource* s = src.Get()) {
        s->SetClip(std::move(clip));
    } else {
        Drop(keep.get(), clipPath);
    }
}

// Starts the object's clip: how long it plays on the scaled game clock (whatever length the clip gives), or
// nothing with no clip to play.
std::optional<int64_t> StartClip(eng::Node* obj) {
    eng::AudioSource* source = obj ? obj->Get<eng::AudioSource>() : nullptr;
    if (!source || !source->Clip()) return std::nullopt;
    source->Play();
    return GameTimeWait::Milliseconds(source->Clip()->Length());
}

// Gives the sound's object back to its pool once its clip has played.
void PutBack(const eng::Ref<eng::Node>& obj) {
    if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance) ViewObjectPoolContainerSystem::Recycle(pools, obj.Get());
}

}  // namespace

FORGE_AWAKE_SYSTEM(AudioViewComponentAwakeSystem, AudioViewComponent) {
    eng::Node* root = eng::Node::Create("AudioPoolRoot");
    root->DontDestroyOnLoad();
    self->audioRootTransform = root;
    eng::Node* music = AddressableContainerComponentSystem::Instantiate(AssetsOf(self), kMusicTemplate, root);
    self->bgmAudioSrc = music ? music->Get<eng::AudioSource>() : nullptr;
}

FORGE_DESTROY_SYSTEM(AudioViewComponentDestroySystem, AudioViewComponent) {
    // The loads under this component's Id go with the scene's container.
    self->clipHolders.Clear();
    self->bgmAudioSrc.Reset();
}

AudioViewComponent* AudioViewComponentSystem::Of(Entity* from) {
    Scene* scene = from ? SceneHelper::DomainScene(from) : nullptr;
    return scene ? scene->GetComponent<AudioViewComponent>() : nullptr;
}

CoTask<> AudioViewComponentSystem::PlayBgm(AudioViewComponent* self) {
    if (!PlayerSettingsHelper::MusicOn(self)) co_return;
    Ref<AudioViewComponent> keep = self;
    eng::Ref<eng::AudioSource> source = self->bgmAudioSrc;
    if (!source) co_return;
    if (!source->Clip()) {
        CoTask<> load = SwitchClip(self, source.Get(), MusicPath());
        co_await load;
        // Switched off while the clip loaded: it stays loaded for the next switch-on.
        if (keep->IsDisposed() || !PlayerSettingsHelper::MusicOn(keep.get())) co_return;
    }
    if (eng::AudioSource* s = source.Get()) s->Play();
}

void AudioViewComponentSystem::StopBgm(AudioViewComponent* self) {
    if (eng::AudioSource* source = self->bgmAudioSrc.Get()) source->Stop();
}

CoTask<> AudioViewComponentSystem::PlaySoundByDefault(AudioViewComponent* self, std::string clipPath) {
    return PlaySoundByAudio(self, kSoundTemplate, std::move(clipPath));
}

CoTask<> AudioViewComponentSystem::PlaySoundByAudio(AudioViewComponent* self, std::string templatePath,
                                                    std::string clipPath) {
    if (!PlayerSettingsHelper::SoundOn(self)) co_return;
    Ref<AudioViewComponent> keep = self;
    eng::Ref<eng::Node> obj =
        co_await ViewObjectPoolContainerSystem::FetchAsync(SoundPools(), std::move(templatePath), self->audioRootTransform.Get());
    if (!obj) co_return;
    obj->SetActive(true);
    if (eng::AudioSource* source = obj->Get<eng::AudioSource>(); source && !keep->IsDisposed()) {
        CoTask<> load = SwitchClip(keep.get(), source, std::move(clipPath));
        co_await load;
    }
    // The clip plays through in this task: a sound starts at every blow, so it takes no task of its own.
    if (const std::optional<int64_t> ms = StartClip(obj.Get())) {
        CoTask<> wait = GameTimeWait::Scaled(keep.get(), *ms);
        co_await wait;
    }
    PutBack(obj);
}

CoTask<> AudioViewComponentSystem::PlaySoundByTemplate(AudioViewComponent* self, std::string templatePath) {
    if (!PlayerSettingsHelper::SoundOn(self)) co_return;
    Ref<AudioViewComponent> keep = self;
    eng::Ref<eng::Node> obj =
        co_await ViewObjectPoolContainerSystem::FetchAsync(SoundPools(), std::move(templatePath), self->audioRootTransform.Get());
    if (!obj) co_return;
    obj->SetActive(true);
    // The clip plays through in this task: a sound starts at every blow, so it takes no task of its own.
    if (const std::optional<int64_t> ms = StartClip(obj.Get())) {
        CoTask<> wait = GameTimeWait::Scaled(keep.get(), *ms);
        co_await wait;
    }
    PutBack(obj);
}

// Hands on the component's task rather than waiting on it in a task of its own: nothing here can fail.
CoTask<> AudioPlayerViewSystem::PlaySoundByTemplate(AudioPlayerView* self, std::string templatePath) {
    AudioViewComponent* audio = self->isMute ? nullptr : AudioViewComponentSystem::Of(self);
    if (!audio) {
        CoTask<> silent = CoTask<>::Create(true);
        silent.SetResult();
        return silent;
    }
    return AudioViewComponentSystem::PlaySoundByTemplate(audio, std::move(templatePath));
}

void VibrationComponentSystem::Play(VibrationViewComponent* self) {
    if (PlayerSettingsHelper::VibrationOn(self)) eng::Haptics().Emphasis(0.2f, 0.3f);
}

}  // namespace forge
