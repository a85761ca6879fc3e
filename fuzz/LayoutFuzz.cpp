// One fuzz input through the layout parser. Besides not crashing or hanging,
// the parser must keep its promises: an error names a line of the text and a
// reason; a layout keeps within the limits and rules the format states.
#include "content/kit/LevelLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

namespace
{

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "layout parser broke a promise: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        broken(what);
}

int lineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines + 1;
}

void checkLayout(const hf::LevelLayout& l)
{
    check(l.rowCount() >= 1 && l.rowCount() <= hf::kMaxLayoutSide, "row count within the limit");
    check(l.columnCount() <= hf::kMaxLayoutSide, "column count within the limit");
    check(l.cell >= 0.5f && l.cell <= 10.0f, "cell size within range");
    check(l.height >= 2.0f && l.height <= 10.0f, "height within range");
    const int starts = l.count(hf::CellKind::PlayerStart);
    if (l.room)
    {
        check(starts == 0, "a room has no player start");
        return;
    }
    check(starts == 1, "a level has exactly one player start");
    check(l.count(hf::CellKind::Document) > 0, "a level has a document");
    check(l.count(hf::CellKind::DoorSlot) == 0, "door slots only in rooms");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const hf::LayoutResult result = hf::parseLevelLayout(text, "fuzz.txt");
    if (const auto* error = std::get_if<hf::LayoutError>(&result))
    {
        check(error->file == "fuzz.txt", "an error names the file");
        check(!error->reason.empty(), "an error gives a reason");
        // Line 0 stands for the file as a whole: only an empty one.
        check(error->line >= (text.empty() ? 0 : 1) && error->line <= lineCount(text),
              "an error names a line of the text");
        return 0;
    }
    checkLayout(std::get<hf::LevelLayout>(result));
    return 0;
}
