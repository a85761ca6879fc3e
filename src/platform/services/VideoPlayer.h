#pragma once
// Plays a clip rendered in-engine: a clip is a length and a function that
// draws (or poses scene objects for) the picture at a time into the clip.
//
// prepare() makes the player ready a few frames later (isPrepared()); play()
// before that prepares and starts as soon as it is ready. While playing the
// time advances with game time and the clip's frame function is called once
// per frame; at the end the player stops (or loops) and loopPointReached runs.
// stop() rewinds and releases the preparation.
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace hf
{

class VideoPlayer;

struct VideoClip
{
    std::string name;
    double length = 0;     // seconds
    double frameRate = 30; // frames per second, for frame()
    // Shows the picture at `time` seconds into the clip.
    std::function<void(VideoPlayer& player, double time)> renderFrame;
};

class VideoPlayer : public Component
{
    HF_COMPONENT(VideoPlayer)
public:
    std::shared_ptr<const VideoClip> clip;
    bool playOnAwake = false;
    bool isLooping = false;
    int prepareFrames = 3; // frames between prepare() and isPrepared()
    std::function<void(VideoPlayer&)> loopPointReached;

    void prepare();
    bool isPrepared() const { return prepared_; }
    void play();
    void pause();
    void stop();
    bool isPlaying() const { return playing_; }
    double currentTime() const { return time_; }
    long frame() const;
    // The clip's length in seconds; 0 without a clip.
    double length() const { return clip ? clip->length : 0.0; }

    void awake() override;
    void update() override;

private:
    void render();
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    int framesLeft_ = 0;
    double time_ = 0;
};

} // namespace hf
