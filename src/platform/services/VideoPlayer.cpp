/*
 * Runs a clip's clock and asks the clip to draw itself. play() either starts at once or leaves
 * playWhenPrepared_ for update() to act on when the preparation countdown ends. From then on
 * update() advances time_, draws through render() and handles the end of the clip.
 */
#include "platform/services/VideoPlayer.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cmath>

namespace hf
{

void VideoPlayer::awake()
{
    if (playOnAwake)
        play();
}

void VideoPlayer::prepare()
{
    if (prepared_ || preparing_)
        return;
    if (!clip)
    {
        Log::warning("VideoPlayer on '" + gameObject().name() + "': no clip to prepare");
        return;
    }
    preparing_ = true;
    framesLeft_ = prepareFrames;
}

void VideoPlayer::play()
{
    if (!prepared_)
    {
        playWhenPrepared_ = true;
        prepare();
        return;
    }
    playing_ = true;
    render();
}

// A preparation under way carries on, but no longer starts playback when it completes.
void VideoPlayer::pause()
{
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::stop()
{
    playing_ = false;
    playWhenPrepared_ = false;
    prepared_ = preparing_ = false;
    time_ = 0;
}

// The small addend keeps rounding from losing a frame: 0.29 s at 100 frames per second computes as
// just under 29 and would otherwise floor to 28.
long VideoPlayer::frame() const
{
    double rate = clip && clip->frameRate > 0 ? clip->frameRate : 30.0;
    return long(std::floor(time_ * rate + 1e-9));
}

void VideoPlayer::render()
{
    if (clip && clip->renderFrame)
        clip->renderFrame(*this, time_);
}

void VideoPlayer::update()
{
    if (preparing_)
    {
        // With prepareFrames at 3, the third update() makes the player ready; with 1 or less, the
        // first does.
        if (framesLeft_-- <= 1)
        {
            preparing_ = false;
            prepared_ = true;
            if (playWhenPrepared_)
            {
                playWhenPrepared_ = false;
                playing_ = true;
                render();
            }
        }
        return;
    }
    if (!playing_ || !clip)
        return;
    time_ += Component::time().deltaTime();
    if (time_ >= clip->length)
    {
        // A looping clip of zero length takes the other branch and stops, since fmod by zero gives
        // NaN. Otherwise the excess carries over: 2.1 s in a 2 s clip continues at 0.1 s.
        if (isLooping && clip->length > 0)
        {
            time_ = std::fmod(time_, clip->length);
            render();
        }
        else
        {
            time_ = clip->length;
            render();
            playing_ = false;
        }
        // Called after the time and playing state are settled, so the callback may call stop() or
        // play() and have it stick.
        if (loopPointReached)
            loopPointReached(*this);
        return;
    }
    render();
}

} // namespace hf
