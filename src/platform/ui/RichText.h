#pragma once
// Rich-text labels: the tags <b>, <i>, <color=#RRGGBB[AA] or name> and
// <size=N> (each closed by its </tag>) split the text into styled spans; a
// tag that is not one of these, or is malformed, stays in the text as
// written. Layout breaks lines at '\n' and, when wrapping, at spaces (a word
// longer than the line is broken between characters).
#include "platform/core/Math.h"
#include "platform/ui/UiFonts.h"

#include <string>
#include <string_view>
#include <vector>

namespace hf
{

enum class TextAlign;

struct TextSpan
{
    std::string text;
    Color color;
    float size = 14;
    bool bold = false;
};

std::vector<TextSpan> parseRichText(std::string_view text, Color color, float size, bool bold, bool rich = true);

struct TextRun
{
    size_t span; // index into the spans
    std::string text;
    float x = 0; // from the box's left, canvas units
    float width = 0;
};

struct TextLine
{
    std::vector<TextRun> runs;
    float width = 0;
    float top = 0; // from the box's top, downwards
    float height = 0;
    float baseline = 0; // from the line's top
};

struct TextLayout
{
    std::vector<TextLine> lines;
    Vec2 size; // widest line, total height
};

struct TextBox
{
    float width = 0, height = 0;
    TextAlign align;
    bool wrap = true;
    bool truncate = true; // drop lines that do not fit the height
    float lineSpacing = 1.0f;
};

TextLayout layoutText(const std::vector<TextSpan>& spans, const TextBox& box, const TextMetrics& metrics);

// The text with the recognised tags removed.
std::string stripRichText(std::string_view text);

} // namespace hf
