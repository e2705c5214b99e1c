#pragma once

#include <memory>
#include <string>

#include "engine/assets.h"

namespace zerov {

/// Never used twice in a run, so that stopping a sound that has ended harms no other.
using SoundId = int;

/// Short effects and one looping music, named by asset path.
class Audio {
 public:
  virtual ~Audio() = default;

  virtual void preload_effect(const std::string& path) = 0;
  virtual void preload_music(const std::string& path) = 0;
  virtual SoundId play_effect(const std::string& path) = 0;
  virtual void stop_effect(SoundId id) = 0;
  virtual void play_music(const std::string& path) = 0;
  virtual void stop_music() = 0;
};

/// Plays nothing, but still reports a missing file.
class SilentAudio : public Audio {
 public:
  explicit SilentAudio(const Assets& assets) : assets_(assets) {}

  void preload_effect(const std::string& path) override { check(path); }
  void preload_music(const std::string& path) override { check(path); }
  SoundId play_effect(const std::string& path) override;
  void stop_effect(SoundId) override {}
  void play_music(const std::string& path) override { check(path); }
  void stop_music() override {}

 private:
  void check(const std::string& path) const;

  const Assets& assets_;
  SoundId last_id_ = 0;
};

/// The sound device, or silence when there is none.
std::unique_ptr<Audio> open_audio(const Assets& assets);

}  // namespace zerov
