/*
 * Gives UI tests a runtime, a scene with one canvas, and helpers to place elements and feed input.
 * SetUp() only registers the scene; load() creates it and fills in the scene and canvas pointers,
 * so it must come before element(). Input helpers push events, and tests call frame() before
 * checking their effect.
 */
#pragma once
// A runtime with input and one scene holding a 1280 x 720 canvas of scale 1,
// so canvas units are screen pixels (y up from the bottom left).
#include "platform/core/InputEvent.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hf::test
{

class UiFixture : public ::testing::Test
{
protected:
    explicit UiFixture(bool touch = false) : rt_(RuntimeConfig{true, 1, touch, {}}) {}

    void SetUp() override
    {
        input_ = &installInput(rt_);
        // This callback runs from load(), not here, and captures the fixture, so it sees build_ as
        // it stands at that time.
        rt_.scenes().registerScene({"ui", -1, [this](Scene& s) {
                                        scene_ = &s;
                                        GameObject& c = s.createObject("Canvas");
                                        canvasRect_ = &c.addComponent<RectTransform>();
                                        canvas_ = &c.addComponent<Canvas>(
                                            [](Canvas& cv) { cv.scaleMode = CanvasScaleMode::ConstantPixelSize; });
                                        // Calling an empty std::function would throw, and load()
                                        // without an argument leaves it empty.
                                        if (build_)
                                            build_(s);
                                    }});
    }

    // Builds the scene (call once, from the test, after setting build_).
    void load(std::function<void(Scene&)> build = {})
    {
        // Must be stored before the scene loads, because the scene callback reads it. The argument
        // replaces whatever build_ held.
        build_ = std::move(build);
        rt_.scenes().loadSceneNow("ui");
        frame();
    }

    void frame() { rt_.frame(1.0 / 60.0); }

    // An element with its lower-left corner at (x, y) and the given size,
    // anchored at the parent's lower-left corner.
    RectTransform& element(const std::string& name, Transform* parent, float x, float y, float w, float h,
                           bool withImage = true)
    {
        // A null parent means the canvas itself.
        GameObject& o = scene_->createObject(name, parent ? parent : &canvasRect_->transform());
        RectTransform& r = o.addComponent<RectTransform>([&](RectTransform& rt) {
            // Joined anchors make sizeDelta the plain width and height, and the zero pivot makes
            // the position the lower-left corner.
            rt.anchorMin = rt.anchorMax = {0, 0};
            rt.pivot = {0, 0};
            rt.anchoredPosition = {x, y};
            rt.sizeDelta = {w, h};
        });
        if (withImage)
            o.addComponent<UiImage>();
        return r;
    }

    // Events take window pixels (y down).
    void push(InputEventType type, float x = 0, float y = 0, int id = 0, int button = 0, std::string key = {})
    {
        InputEvent e;
        e.type = type;
        e.x = x;
        // Tests give positions with y up, so y is flipped here: 110 is sent as 610. MouseMove and
        // MouseWheel values pass through as given.
        e.y = type == InputEventType::MouseMove || type == InputEventType::MouseWheel ? y : 720.0f - y;
        e.id = id;
        e.button = button;
        e.key = std::move(key);
        input_->push(e);
    }
    void mouseTo(float x, float y) { push(InputEventType::MouseMoveTo, x, y); }
    // Carries no useful position; the press lands where the last mouseTo() left the pointer.
    void mouseDown(int button = 0) { push(InputEventType::MouseDown, 0, 0, 0, button); }
    void mouseUp(int button = 0) { push(InputEventType::MouseUp, 0, 0, 0, button); }
    void touchDown(int id, float x, float y) { push(InputEventType::TouchDown, x, y, id); }
    void touchMove(int id, float x, float y) { push(InputEventType::TouchMove, x, y, id); }
    // The finger is told apart by its id alone, which must match the one given to touchDown().
    void touchUp(int id) { push(InputEventType::TouchUp, 0, 0, id); }
    void key(bool down, const std::string& name)
    {
        push(down ? InputEventType::KeyDown : InputEventType::KeyUp, 0, 0, 0, 0, name);
    }

    Runtime rt_;
    // None of these pointers own anything. input_ is set in SetUp(), the other three stay null
    // until load().
    Input* input_ = nullptr;
    Scene* scene_ = nullptr;
    Canvas* canvas_ = nullptr;
    RectTransform* canvasRect_ = nullptr;
    std::function<void(Scene&)> build_;
};

} // namespace hf::test
