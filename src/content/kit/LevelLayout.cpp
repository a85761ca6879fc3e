/*
 * Turns the text of a level or room file into a LevelLayout, or into a LayoutError that gives the
 * file, the line and the reason. The loaders at the end read a file and hand its text to a Parser,
 * which goes line by line, taking each line as a directive or as a map row depending on whether
 * the map is open, and stops at the first fault. Rules about the map as a whole wait until the
 * last line is read. The grid queries work on the finished rows, where row 0 is the northern edge
 * and rows may differ in length.
 */
#include "content/kit/LevelLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace hf
{

namespace
{

struct Glyph
{
    char c;
    CellKind kind;
};

// The lookup takes the first match, so a character may stand here only once. Case counts: 'L' and
// 'l' are different lamps, 'C' is a coin and 'c' a crate.
constexpr Glyph kGlyphs[] = {
    {' ', CellKind::Void},           {'#', CellKind::Wall},           {'.', CellKind::Floor},
    {'P', CellKind::PlayerStart},    {'D', CellKind::Document},       {'C', CellKind::Coin},
    {'L', CellKind::Lamp},           {'N', CellKind::PatrolPoint},    {'S', CellKind::SpeedUp},
    {'X', CellKind::Obstacle},       {'=', CellKind::DoorNorthSouth}, {']', CellKind::DoorEastWest},
    {'l', CellKind::SteadyLamp},     {'r', CellKind::EmergencyLamp},  {'A', CellKind::PropAnchor},
    {'~', CellKind::Water},          {'I', CellKind::PipeUpright},    {'-', CellKind::PipeEastWest},
    {'|', CellKind::PipeNorthSouth}, {'+', CellKind::DoorSlot},       {'w', CellKind::FlowingWater},
    {'c', CellKind::Crate},          {'g', CellKind::Grate},          {'_', CellKind::Walkway},
    {'H', CellKind::Shelf},          {'B', CellKind::Boiler},
};

// On false, kind is left unset, so the caller must test the result before using it.
bool cellKindOf(char c, CellKind& kind)
{
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
        {
            kind = g.kind;
            return true;
        }
    return false;
}

// Bytes from 0x80 up fail whether char is signed or not: they are either below ' ' or above '~'.
bool printable(char c) { return c >= ' ' && c <= '~'; }

// A byte as the error shows it: quoted if printable, else its code.
std::string shown(char c)
{
    if (printable(c))
        return std::string("'") + c + "'";
    static const char* hex = "0123456789abcdef";
    // A signed char could be negative and index before the start of hex. Unsigned, byte 0xE9
    // splits into 14 and 9 and shows as "byte 0xe9".
    const auto u = static_cast<unsigned char>(c);
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

std::string trim(std::string_view s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// from_chars reads "nan" and "inf" as numbers; a layout has no use for them.
bool parseNumber(const std::string& text, float& out)
{
    // from_chars stops at the first character that doesn't fit, so the ptr == end test is what
    // turns down "2.5m". Empty text fails through ec.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// Good for one run only: the line counters, the map flags and the layout build up as lines are
// read and are never reset.
class Parser
{
public:
    Parser(const std::string& file) : file_(file) {}

    LayoutResult run(const std::string& text)
    {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw))
        {
            ++line_;
            // getline removes only the '\n'. A '\r' left by Windows line ends would be an unknown
            // character in every map row.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            if (raw.size() > size_t(kMaxLayoutLine))
                return fail(line_, "the line has " + std::to_string(raw.size()) + " characters, more than " +
                                       std::to_string(kMaxLayoutLine));
            // The line "end" still goes to mapLine, which closes the map. A false result means
            // that reject has already filled error_.
            if (inMap_ ? !mapLine(raw) : !directiveLine(raw))
                return error_;
        }
        return finish();
    }

private:
    LayoutResult finish()
    {
        if (!sawMap_)
            return fail(line_, "no map: the grid must follow a line \"map\"");
        if (inMap_)
            return fail(line_, "the map is not closed by a line \"end\"");
        if (layout_.rows.empty())
            return fail(mapLine_, "the map has no rows");
        // Rooms leave here, so the rules below (a player start, a document, no door slots) bind
        // only whole levels.
        if (layout_.room)
            return roomChecks();
        if (starts_ == 0)
            return fail(mapLine_, "the map has no player start 'P'");
        // Nothing to pick up would be a level won on its first frame.
        if (layout_.count(CellKind::Document) == 0)
            return fail(mapLine_, "the map has no document 'D': a level is won by picking them all");
        if (layout_.count(CellKind::DoorSlot) > 0)
            return fail(mapLine_, "a door slot '+' belongs to a room's edge; this layout is not a \"room\"");
        return layout_;
    }

    LayoutResult roomChecks()
    {
        if (starts_ > 0)
            return fail(mapLine_, "a room has no player start 'P'");
        for (int r = 0; r < layout_.rowCount(); ++r)
            for (int c = 0; c < layout_.columnCount(); ++c)
            {
                RoomSide side;
                if (layout_.at(r, c) == CellKind::DoorSlot && !layout_.sideOf(r, c, side))
                    return fail(mapLine_ + 1 + r, "the door slot '+' in column " + std::to_string(c + 1) +
                                                      " is not on one side of the room's edge");
            }
        return layout_;
    }

    // The error is both stored and returned: run's own checks return it directly, while the bool
    // handlers leave it in error_ for run to pick up.
    LayoutError fail(int line, std::string reason)
    {
        error_ = LayoutError{file_, line, std::move(reason)};
        return error_;
    }
    // Always false, so a handler can report and give up in one return statement.
    bool reject(std::string reason)
    {
        fail(line_, std::move(reason));
        return false;
    }

    bool directiveLine(const std::string& raw)
    {
        // A '#' starts a comment here, though in the map it is a wall. Without one, find gives
        // npos and substr keeps the whole line.
        const std::string text = trim(raw.substr(0, raw.find('#')));
        if (text.empty())
            return true;
        const size_t space = text.find_first_of(" \t");
        const std::string word = text.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : trim(text.substr(space));
        if (word == "map")
        {
            if (sawMap_)
                return reject("a second map");
            // inMap_ falls back to false at "end" while sawMap_ stays true, which is how a second
            // "map" is noticed.
            sawMap_ = inMap_ = true;
            mapLine_ = line_;
            // Kept in the result so that loadPlayableLevel can point at the map after the parser
            // is gone.
            layout_.mapLine = line_;
            return true;
        }
        if (word == "name")
        {
            layout_.name = value;
            return true;
        }
        if (word == "room")
        {
            layout_.room = true;
            return true;
        }
        if (word == "cell" || word == "height")
            return metres(word, value);
        if (word == "facing")
            return facing(value);
        // The target is passed by reference, and colour writes to it only once the value has
        // passed its checks.
        if (word == "ambient" || word == "fogcolor")
            return colour(word, value, word == "ambient" ? layout_.look.ambient : layout_.look.fogColor);
        if (word == "fog")
            return fog(value);
        // Only unknown words get this far. The directives above are still accepted after "end",
        // and when one is repeated the last value wins.
        if (sawMap_)
            return reject("text after the map's \"end\": \"" + word + "\"");
        if (std::any_of(word.begin(), word.end(), [](char c) { return !printable(c); }))
            return reject("unreadable bytes where a directive should be (a binary file?)");
        return reject("unknown directive \"" + word + "\"");
    }

    bool metres(const std::string& word, const std::string& value)
    {
        float v = 0;
        const bool isCell = word == "cell";
        // The lower limit depends on the word: a cell may be 0.5 m wide, a height must be at least
        // 2 m. Both limits themselves are allowed.
        const float lo = isCell ? 0.5f : 2.0f;
        if (!parseNumber(value, v) || v < lo || v > 10.0f)
            return reject(word + " needs a number of metres from " + (isCell ? "0.5" : "2") + " to 10, not \"" + value +
                          "\"");
        (isCell ? layout_.cell : layout_.height) = v;
        return true;
    }

    bool facing(const std::string& value)
    {
        // Degrees run clockwise from north. The match is exact, so "North" is rejected.
        static const std::pair<const char*, float> names[] = {
            {"north", 0.0f}, {"east", 90.0f}, {"south", 180.0f}, {"west", 270.0f}};
        for (auto& [n, deg] : names)
            if (value == n)
            {
                layout_.facingDegrees = deg;
                return true;
            }
        return reject("facing needs north, east, south or west, not \"" + value + "\"");
    }

    // "R G B", each from 0 to 1.
    bool colour(const std::string& word, const std::string& value, Color& out)
    {
        std::vector<float> v;
        // The count is tested before the range, and v[2] below relies on there being exactly three
        // numbers.
        if (!numbers(value, v) || v.size() != 3 ||
            std::any_of(v.begin(), v.end(), [](float x) { return x < 0.0f || x > 1.0f; }))
            return reject(word + " needs three numbers from 0 to 1 (red, green, blue), not \"" + value + "\"");
        out = Color(v[0], v[1], v[2]);
        return true;
    }

    // "none", "linear START END", "exp DENSITY" or "exp2 DENSITY".
    bool fog(const std::string& value)
    {
        const size_t space = value.find_first_of(" \t");
        const std::string mode = value.substr(0, space);
        std::vector<float> v;
        // A mode without arguments has no space, and substr(npos) would throw, so empty text is
        // read instead. That counts as a good read of no numbers, which is what "none" needs.
        const bool read = numbers(space == std::string::npos ? std::string() : value.substr(space), v);
        LevelLook& look = layout_.look;
        if (mode == "none" && read && v.empty())
        {
            look.fog = LayoutFog::None;
            return true;
        }
        // The size test must come before v[0] and v[1] are read. The end must lie beyond the
        // start, so "linear 5 5" is rejected.
        if (mode == "linear" && read && v.size() == 2 && v[0] >= 0.0f && v[1] > v[0] && v[1] <= 1000.0f)
        {
            look.fog = LayoutFog::Linear;
            look.fogStart = v[0];
            look.fogEnd = v[1];
            return true;
        }
        if ((mode == "exp" || mode == "exp2") && read && v.size() == 1 && v[0] > 0.0f && v[0] <= 1.0f)
        {
            look.fog = mode == "exp" ? LayoutFog::Exponential : LayoutFog::ExponentialSquared;
            look.fogDensity = v[0];
            return true;
        }
        return reject("fog needs \"none\", \"linear START END\" (metres, start before end, at most 1000), or "
                      "\"exp DENSITY\" or \"exp2 DENSITY\" (above 0, at most 1), not \"" +
                      value + "\"");
    }

    // Numbers separated by spaces; false if one does not read.
    static bool numbers(const std::string& text, std::vector<float>& out)
    {
        // Adds to out without clearing it, and empty text succeeds with nothing added. How many
        // numbers are right is for the caller to check.
        std::istringstream in(text);
        std::string word;
        while (in >> word)
        {
            float v = 0;
            if (!parseNumber(word, v))
                return false;
            out.push_back(v);
        }
        return true;
    }

    bool mapLine(const std::string& raw)
    {
        // Only this test trims. Leading spaces in a row are Void cells that set the column of what
        // follows: in "  ##" the walls are in columns 2 and 3, counted from 0.
        if (trim(raw) == "end")
        {
            inMap_ = false;
            return true;
        }
        // Tested after "end", so a map of exactly kMaxLayoutSide rows can still be closed.
        if (layout_.rowCount() == kMaxLayoutSide)
            return reject("the map has more than " + std::to_string(kMaxLayoutSide) + " rows");
        if (raw.size() > size_t(kMaxLayoutSide))
            return reject("the row has " + std::to_string(raw.size()) + " columns, more than " +
                          std::to_string(kMaxLayoutSide));
        std::vector<CellKind> row;
        for (size_t i = 0; i < raw.size(); ++i)
        {
            CellKind kind;
            if (!cellKindOf(raw[i], kind))
                return reject("unknown map character " + shown(raw[i]) + " in column " + std::to_string(i + 1));
            // The && keeps starts_ from counting other cells. finish and roomChecks read the total
            // later.
            if (kind == CellKind::PlayerStart && ++starts_ > 1)
                return reject("a second player start 'P' in column " + std::to_string(i + 1));
            row.push_back(kind);
        }
        // Rows aren't padded to equal length; at() answers Void past the end of a short one.
        layout_.rows.push_back(std::move(row));
        return true;
    }

    std::string file_;
    int line_ = 0;
    int mapLine_ = 0;
    int starts_ = 0;
    bool sawMap_ = false;
    bool inMap_ = false;
    LevelLayout layout_;
    LayoutError error_;
};

} // namespace

// The enum's value is the index, so the names must stay in the order of RoomSide.
const char* roomSideName(RoomSide side)
{
    static const char* names[kRoomSideCount] = {"South", "North", "West", "East"};
    return names[int(side)];
}

// The width of the longest row, or 0 without rows.
int LevelLayout::columnCount() const
{
    size_t n = 0;
    for (auto& r : rows)
        n = std::max(n, r.size());
    return int(n);
}

// Takes any row and column, negative ones too. The row is tested first because the column test
// reads that row's size.
CellKind LevelLayout::at(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= int(rows[size_t(row)].size()))
        return CellKind::Void;
    return rows[size_t(row)][size_t(column)];
}

// Whatever blocksCell doesn't list counts as walkable, including doors, water and obstacles.
bool LevelLayout::walkable(int row, int column) const
{
    const CellKind k = at(row, column);
    return k != CellKind::Void && !blocksCell(k);
}

// Rows are counted from the north but z grows northwards, so the row is flipped. With 3 rows and a
// cell of 2, row 0 is at z = 4 and row 2 at z = 0.
Vec3 LevelLayout::centre(int row, int column) const
{
    return {float(column) * cell, 0.0f, float(rowCount() - 1 - row) * cell};
}

// Halfway between the first and last cell centres, hence the minus one: 4 columns of 2 m give x =
// 3, between columns 1 and 2.
Vec3 LevelLayout::middle() const
{
    return {float(columnCount() - 1) * cell * 0.5f, 0.0f, float(rowCount() - 1) * cell * 0.5f};
}

int LevelLayout::count(CellKind kind) const
{
    int n = 0;
    for (auto& r : rows)
        for (CellKind k : r)
            n += k == kind;
    return n;
}

// East is the last column of the longest row, so the end of a shorter row isn't on that side. In a
// grid one row high each cell is both north and south, so none has a side. On false, side is left
// unset.
bool LevelLayout::sideOf(int row, int column, RoomSide& side) const
{
    const bool north = row == 0, south = row == rowCount() - 1;
    const bool west = column == 0, east = column == columnCount() - 1;
    if (int(north) + int(south) + int(west) + int(east) != 1)
        return false; // inside, or a corner shared by two sides
    side = north ? RoomSide::North : south ? RoomSide::South : west ? RoomSide::West : RoomSide::East;
    return true;
}

bool isLamp(CellKind k) { return k == CellKind::Lamp || k == CellKind::SteadyLamp || k == CellKind::EmergencyLamp; }
bool isDoor(CellKind k) { return k == CellKind::DoorNorthSouth || k == CellKind::DoorEastWest; }
bool isPipe(CellKind k)
{
    return k == CellKind::PipeUpright || k == CellKind::PipeEastWest || k == CellKind::PipeNorthSouth;
}

// Of the pipes only the upright one blocks; the two lying ones leave the cell walkable.
bool blocksCell(CellKind k)
{
    return k == CellKind::Wall || k == CellKind::PipeUpright || k == CellKind::Crate || k == CellKind::Shelf ||
           k == CellKind::Boiler;
}

std::string LayoutError::message() const { return file + ":" + std::to_string(line) + ": " + reason; }

LayoutResult parseLevelLayout(const std::string& text, const std::string& file) { return Parser(file).run(text); }

LayoutResult loadLevelLayout(const std::string& path)
{
    // With an error_code, status reports trouble without throwing. A missing path passes both
    // tests below and is caught when the stream fails to open.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status))
        return LayoutError{path, 0, "is a directory, not a layout file"};
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return LayoutError{path, 0, "is not a regular file"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return LayoutError{path, 0, "cannot read the file"};
    std::ostringstream s;
    s << in.rdbuf();
    return parseLevelLayout(s.str(), path);
}

} // namespace hf

namespace hf
{

LayoutResult loadPlayableLevel(const std::string& path)
{
    LayoutResult loaded = loadLevelLayout(path);
    // get_if gives null when loading failed, so that first error is returned unchanged. The patrol
    // point is asked for only here; parseLevelLayout and loadLevelLayout accept a map without one.
    if (auto* layout = std::get_if<LevelLayout>(&loaded); layout && layout->count(CellKind::PatrolPoint) == 0)
        return LayoutError{path, layout->mapLine,
                           "the map has no enemy patrol point 'N': the enemy has nowhere to walk"};
    return loaded;
}

} // namespace hf
