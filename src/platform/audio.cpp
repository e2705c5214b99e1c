/*
 * Plays effects and one looping music track through SDL_mixer, or only checks that the files exist
 * when no audio device opens. Playing a sound loads it first, so preloading merely moves that cost
 * earlier. Each effect played gets a new id, noted against its mixer channel so that a later stop
 * can find it.
 */
#include "platform/audio.h"

#include <SDL_mixer.h>

#include <array>
#include <map>
#include <utility>

#include "engine/log.h"
#include "platform/sdl.h"

namespace zerov {
namespace {

constexpr int kChannels = 16;
constexpr int kSampleRate = 44100;
// In sample frames: 1024 / 44100 is about 23 ms of sound per buffer.
constexpr int kBufferSamples = 1024;

void report_missing(const std::string& path) { log_error("missing or broken sound: " + path); }

class MixerAudio final : public Audio {
 public:
  explicit MixerAudio(const Assets& assets) : assets_(assets) { Mix_AllocateChannels(kChannels); }

  ~MixerAudio() override {
    // Chunks and music must be freed while the mixer is still open; the members' own destructors
    // would run only after it has closed.
    effects_.clear();
    music_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void preload_effect(const std::string& path) override {
    const auto [effect, added] = effects_.try_emplace(path);
    // A failed load stays in the map as null, so it is reported at each call but not tried again.
    if (added) effect->second.reset(Mix_LoadWAV(assets_.find(path).value_or("").c_str()));
    if (!effect->second) report_missing(path);
  }

  void preload_music(const std::string& path) override {
    // The path is stored even if the load then fails, so repeating it neither reloads nor reports
    // again.
    if (std::exchange(music_path_, path) == path) return;
    music_.reset(Mix_LoadMUS(assets_.find(path).value_or("").c_str()));
    if (!music_) report_missing(path);
  }

  SoundId play_effect(const std::string& path) override {
    preload_effect(path);
    ++last_id_;
    const int channel = Mix_PlayChannel(-1, effects_[path].get(), 0);
    // With no free channel or no chunk the result is -1, and the returned id matches no channel.
    if (channel >= 0) playing_.at(channel) = last_id_;
    return last_id_;
  }

  void stop_effect(SoundId id) override {
    for (int channel = 0; channel < kChannels; ++channel) {
      // If id 1 ended and id 5 took over its channel, stopping 1 finds 5 there and halts nothing.
      if (playing_[channel] == id) Mix_HaltChannel(channel);
    }
  }

  void play_music(const std::string& path) override {
    preload_music(path);
    if (music_) Mix_PlayMusic(music_.get(), -1);
  }

  void stop_music() override { Mix_HaltMusic(); }

 private:
  const Assets& assets_;
  std::map<std::string, std::unique_ptr<Mix_Chunk, Freed<Mix_FreeChunk>>> effects_;
  std::unique_ptr<Mix_Music, Freed<Mix_FreeMusic>> music_;
  std::string music_path_;
  std::array<SoundId, kChannels> playing_{};
  SoundId last_id_ = 0;
};

}  // namespace

SoundId SilentAudio::play_effect(const std::string& path) {
  check(path);
  return ++last_id_;
}

void SilentAudio::check(const std::string& path) const {
  if (!assets_.find(path)) report_missing(path);
}

std::unique_ptr<Audio> open_audio(const Assets& assets) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) == 0) {
    return std::make_unique<MixerAudio>(assets);
  }
  log_trace(std::string("playing in silence: ") + SDL_GetError());
  return std::make_unique<SilentAudio>(assets);
}

}  // namespace zerov
