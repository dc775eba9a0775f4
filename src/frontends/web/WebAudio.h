// Sound output in the browser: the engine's mixer feeds Web Audio once per frame on the main thread,
// as short buffers scheduled back to back on the page's audio context (sample-exact, so no gaps and
// no crackle however the frames are paced). The context starts suspended until the player's first
// touch or key (the browsers' autoplay rule); the page resumes it. While it is not running the mixer
// still runs and its output is dropped, so nothing piles up to burst out later.
#pragma once

#include <vector>

namespace platform {
class AudioSystem;
}

namespace web {

class WebAudio {
  public:
    explicit WebAudio(platform::AudioSystem& audio);

    // Keeps about 80 ms scheduled ahead of the context's clock; `frameSeconds` is the frame just run.
    void pump(double frameSeconds);
    void setMuted(bool muted);
    bool muted() const { return muted_; }

  private:
    platform::AudioSystem& audio_;
    std::vector<float> buffer_;
    bool muted_ = false;
};

}  // namespace web
