/*
 * Turns room files and the rule table into checked data, or into the first error found with its
 * file and line. A room's text goes through RoomParser: it takes out the maze's own lines, gives
 * the rest to the kit's parser, then checks the resulting map and furniture grid together. The
 * checks run in a fixed order, as later ones rely on the size and clear lanes that earlier ones
 * proved. The rule table is simpler and is read line by line. The load functions only read the
 * file and pass its text on.
 */
#include "content/maze/MazeRoomData.h"

#include <charconv>
#include <fstream>
#include <queue>
#include <sstream>

namespace hf
{

namespace
{

constexpr int kSide = MazeRoomLook::kSide;
// Zero-based: 7 / 2 = 3, which leaves three cells on either side.
constexpr int kMid = kSide / 2;

// Cuts a comment from '#' on and trims both ends; a line with nothing else gives an empty string.
// '#' is also a wall in the map, so map rows are only compared with "end" through this and never
// read from its result.
std::string stripped(const std::string& raw)
{
    const std::string text = raw.substr(0, raw.find('#'));
    const size_t a = text.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    return text.substr(a, text.find_last_not_of(" \t\r") - a + 1);
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

bool readFile(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes as they are, so a file with Windows line ends still has its
    // '\r', which stripped and furnitureLine remove. An empty file counts as read; the parsers
    // then reject it for lacking content.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Returns false for an unknown character and leaves f as it was.
bool furnitureOf(char c, Furniture& f)
{
    switch (c)
    {
    case '.': f = Furniture::None; return true;
    case 'H': f = Furniture::Shelf; return true;
    case 'T': f = Furniture::Table; return true;
    case 'S': f = Furniture::Sink; return true;
    case 'W': f = Furniture::Partition; return true;
    case 'P': f = Furniture::PlayerStart; return true;
    default: return false;
    }
}

// The player's start is only a marker in the grid, so one can walk over it.
bool blocks(Furniture f) { return f != Furniture::None && f != Furniture::PlayerStart; }

// The cross from each door to the middle.
bool inLane(int row, int column) { return row == kMid || column == kMid; }

bool keepsLaneOpen(CellKind k) { return k == CellKind::Floor || k == CellKind::PatrolPoint || isLamp(k); }

// Parses one room and is used once: the line counters, the look and the error build up in its
// members and are never reset. Each step returns false after storing the error, which run then
// returns.
class RoomParser
{
public:
    explicit RoomParser(std::string file) : file_(std::move(file)) {}

    MazeRoomResult run(const std::string& text)
    {
        std::string kitText;
        if (!split(text, kitText))
            return error_;
        // Line numbers in the kit's errors fit the original file, because split kept one line for
        // each line it took out.
        LayoutResult parsed = parseLevelLayout(kitText, file_);
        if (auto* e = std::get_if<LayoutError>(&parsed))
            return *e;
        look_.layout = std::move(std::get<LevelLayout>(parsed));
        // The order matters: checkShape proves the 7 × 7 size before the others index the map, and
        // checkLanes proves the cross clear before checkReach starts from it. The first failure
        // ends the chain, so error_ holds that one.
        if (!checkShape() || !checkLanes() || !checkFurniture() || !checkContents() || !checkReach())
            return error_;
        return look_;
    }

private:
    // Always returns false, so a check can store its error and fail in one statement.
    bool reject(int line, std::string reason)
    {
        error_ = LayoutError{file_, line, std::move(reason)};
        return false;
    }

    // Takes the maze's own lines out, leaving blank lines so the kit's
    // parser reports the same line numbers.
    bool split(const std::string& text, std::string& kitText)
    {
        std::istringstream in(text);
        std::string raw;
        bool inMap = false;
        while (std::getline(in, raw))
        {
            ++line_;
            const std::string t = stripped(raw);
            // Taken before the line is handled, as furnitureLine clears inFurniture_ on "end".
            // That "end" belongs to the maze and must be blanked too, or the kit's parser would
            // meet a stray one.
            bool mine = inFurniture_;
            if (inFurniture_)
            {
                if (!furnitureLine(raw))
                    return false;
            }
            else if (inMap)
                inMap = t != "end";
            else if (t == "map")
            {
                inMap = true;
                mapLine_ = line_;
            }
            else if (!t.empty())
            {
                const std::vector<std::string> w = words(t);
                mine = w[0] == "floor" || w[0] == "walls" || w[0] == "furniture";
                if (mine && !directive(w))
                    return false;
            }
            // getline dropped the newline, so it is put back; a line of the maze's becomes just
            // that newline.
            kitText += mine ? "\n" : raw + "\n";
        }
        if (inFurniture_)
            return reject(line_, "the furniture is not closed by a line \"end\"");
        // Lines count from 1, so 0 means that no grid was seen.
        if (furnitureLine_ == 0)
            return reject(line_, "no furniture: the grid must follow a line \"furniture\"");
        // Only too few rows can get here, since furnitureLine rejects an eighth at once.
        if (furnitureRows_ != kSide)
            return reject(furnitureLine_, "the furniture needs 7 rows, not " + std::to_string(furnitureRows_));
        return true;
    }

    // Handles a line whose first word is floor, walls or furniture. A wrong number of words
    // matches no case and falls through to the last reject. A repeated floor or walls line
    // replaces the earlier value, while a second furniture grid is an error.
    bool directive(const std::vector<std::string>& w)
    {
        if (w[0] == "furniture" && w.size() == 1)
        {
            if (furnitureLine_ != 0)
                return reject(line_, "a second furniture grid");
            inFurniture_ = true;
            furnitureLine_ = line_;
            return true;
        }
        if (w[0] == "floor" && w.size() == 2)
        {
            static const std::pair<const char*, RoomFloor> looks[] = {
                {"concrete", RoomFloor::Concrete}, {"tiles", RoomFloor::Tiles}, {"wood", RoomFloor::Wood}};
            for (auto& [name, look] : looks)
                if (w[1] == name)
                {
                    look_.floor = look;
                    return true;
                }
            return reject(line_, "floor needs concrete, tiles or wood, not \"" + w[1] + "\"");
        }
        if (w[0] == "walls" && w.size() == 2)
        {
            unsigned hex = 0;
            const char* end = w[1].data() + w[1].size();
            auto [ptr, ec] = std::from_chars(w[1].data(), end, hex, 16);
            // All three tests are needed: the length rejects "6a72", and the end pointer rejects
            // "6a72zz", where parsing stops after four digits. Six hex digits always fit in the
            // number. A leading '#' fails earlier, as it starts a comment and leaves "walls"
            // without a value.
            if (w[1].size() != 6 || ec != std::errc{} || ptr != end)
                return reject(line_, "walls needs a colour as six hex digits, not \"" + w[1] + "\"");
            // A flag of its own, because white is the default tint and "walls ffffff" must still
            // count as a tint.
            look_.tinted = true;
            look_.wallTint = Color::fromHex(hex);
            return true;
        }
        return reject(line_, "\"" + w[0] + "\" takes one value");
    }

    bool furnitureLine(std::string raw)
    {
        // The row is measured exactly below, so a '\r' would make it 8 cells long. Trailing spaces
        // and comments are not removed and do make a row too long.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Tested before the row count, or the "end" after seven full rows would be reported as an
        // eighth row.
        if (stripped(raw) == "end")
        {
            inFurniture_ = false;
            return true;
        }
        if (furnitureRows_ == kSide)
            return reject(line_, "the furniture has more than 7 rows");
        if (raw.size() != size_t(kSide))
            return reject(line_, "a furniture row needs 7 cells, not " + std::to_string(raw.size()));
        for (int c = 0; c < kSide; ++c)
            if (!furnitureOf(raw[size_t(c)], look_.furniture[size_t(furnitureRows_)][size_t(c)]))
                return reject(line_, std::string("unknown furniture '") + raw[size_t(c)] + "' in column " +
                                         std::to_string(c + 1));
        // Remembers where each row stands in the file, so that later checks can name a line after
        // the text is gone.
        rowLines_[size_t(furnitureRows_++)] = line_;
        return true;
    }

    CellKind at(int r, int c) const { return look_.layout.at(r, c); }
    Furniture furniture(int r, int c) const { return look_.furniture[size_t(r)][size_t(c)]; }

    bool checkShape()
    {
        const LevelLayout& l = look_.layout;
        if (!l.room)
            return reject(mapLine_, "a maze room needs the line \"room\"");
        // Must come before the loops, which index all 7 × 7 cells.
        if (l.rowCount() != kSide || l.columnCount() != kSide)
            return reject(mapLine_, "a maze room is 7 × 7 cells");
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
            {
                const bool edge = r == 0 || c == 0 || r == kSide - 1 || c == kSide - 1;
                if (!edge)
                    continue;
                const bool slot = inLane(r, c);
                // Of the 24 edge cells, the four at index 3 of their side must be door slots and
                // the other 20 walls. Row r of the map is reported as r + 1 lines below "map".
                if (at(r, c) != (slot ? CellKind::DoorSlot : CellKind::Wall))
                    return reject(mapLine_ + 1 + r,
                                  "the room's edge is wall '#' with a door slot '+' in the middle of each side");
            }
        return true;
    }

    bool checkLanes()
    {
        // The edge is left out, as checkShape has settled it. Nine cells remain: five in row 3 and
        // five in column 3, with the middle shared. A player start is rejected here too.
        for (int r = 1; r < kSide - 1; ++r)
            for (int c = 1; c < kSide - 1; ++c)
                if (inLane(r, c) && (!keepsLaneOpen(at(r, c)) || furniture(r, c) != Furniture::None))
                    return reject(rowLines_[size_t(r)],
                                  "the cell in column " + std::to_string(c + 1) + " blocks a door lane or the middle");
        return true;
    }

    bool checkFurniture()
    {
        int starts = 0;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
            {
                const Furniture f = furniture(r, c);
                starts += f == Furniture::PlayerStart;
                // The edge is wall and door slots by now, so this also keeps furniture off it.
                // Documents, coins and lamps need their cells to themselves.
                if (f != Furniture::None && at(r, c) != CellKind::Floor)
                    return reject(rowLines_[size_t(r)],
                                  "furniture in column " + std::to_string(c + 1) + " does not stand on bare floor '.'");
            }
        if (starts > 1)
            return reject(furnitureLine_, "a second player start 'P'");
        return true;
    }

    bool checkContents()
    {
        if (look_.layout.count(CellKind::Document) == 0)
            return reject(mapLine_, "the room has no document 'D'");
        if (look_.layout.count(CellKind::Coin) == 0)
            return reject(mapLine_, "the room has no coin 'C'");
        return true;
    }

    // Door slots do not count, so the search in checkReach stays inside the room and does not
    // demand that they be reached.
    bool open(int r, int c) const
    {
        return look_.layout.walkable(r, c) && at(r, c) != CellKind::DoorSlot && !blocks(furniture(r, c));
    }

    // Floods the room from the cell inside one door. One start is enough for all four, since the
    // lanes join them in the middle. Steps go to the four neighbours only, so a cell shut in by
    // shelves on its sides fails even if its diagonals are free.
    bool checkReach()
    {
        bool seen[kSide][kSide] = {};
        std::queue<std::pair<int, int>> todo;
        todo.push({1, kMid});
        seen[1][kMid] = true;
        while (!todo.empty())
        {
            auto [r, c] = todo.front();
            todo.pop();
            const int dr[4] = {1, -1, 0, 0}, dc[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k)
            {
                const int rr = r + dr[k], cc = c + dc[k];
                if (rr >= 0 && cc >= 0 && rr < kSide && cc < kSide && !seen[rr][cc] && open(rr, cc))
                {
                    // Marked when queued, not when taken out, so no cell enters the queue twice.
                    seen[rr][cc] = true;
                    todo.push({rr, cc});
                }
            }
        }
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                if (open(r, c) && !seen[r][c])
                    return reject(rowLines_[size_t(r)],
                                  "the cell in column " + std::to_string(c + 1) + " cannot be reached from the doors");
        return true;
    }

    std::string file_;
    int line_ = 0;
    int mapLine_ = 0;
    int furnitureLine_ = 0;
    int furnitureRows_ = 0;
    bool inFurniture_ = false;
    std::array<int, kSide> rowLines_{};
    MazeRoomLook look_;
    LayoutError error_;
};

// The whole word must be a number that fits an int: "-3" passes, while "3x", "+3" and an
// overflowing value fail.
bool parseBound(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

} // namespace

bool MazeRoomLook::hasPlayerStart() const
{
    for (const auto& row : furniture)
        for (Furniture f : row)
            if (f == Furniture::PlayerStart)
                return true;
    return false;
}

Vec3 MazeRoomLook::playerStart() const
{
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (furniture[size_t(r)][size_t(c)] == Furniture::PlayerStart)
                return local(r, c);
    // A zero offset is the room's middle. Ask hasPlayerStart first to tell a missing start from a
    // position.
    return {};
}

MazeRoomResult parseMazeRoom(const std::string& text, const std::string& file) { return RoomParser(file).run(text); }

MazeRoomResult loadMazeRoom(const std::string& path)
{
    std::string text;
    if (!readFile(path, text))
        return LayoutError{path, 0, "cannot read the file"};
    return parseMazeRoom(text, path);
}

RoomRulesResult parseRoomRules(const std::string& text, const std::string& file)
{
    std::vector<RoomRuleLine> rules;
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line)
    {
        const std::vector<std::string> w = words(stripped(raw));
        if (w.empty())
            continue;
        // "rule Hall 0 0 2 2" has six words and is optional; a seventh word must be exactly
        // "obligatory", or the line is rejected.
        const bool obligatory = w.size() == 7 && w[6] == "obligatory";
        if (w[0] != "rule" || (w.size() != 6 && !obligatory))
            return LayoutError{file, line, "a rule reads \"rule ROOM MIN-X MIN-Y MAX-X MAX-Y [obligatory]\""};
        RoomRuleLine r{w[1], 0, 0, 0, 0, obligatory};
        if (!parseBound(w[2], r.minX) || !parseBound(w[3], r.minY) || !parseBound(w[4], r.maxX) ||
            !parseBound(w[5], r.maxY))
            return LayoutError{file, line, "the bounds of a rule are whole numbers"};
        // Rules keep the order of the file. One bad line discards them all.
        rules.push_back(std::move(r));
    }
    if (rules.empty())
        return LayoutError{file, 0, "no rules: the maze needs at least one room"};
    return rules;
}

RoomRulesResult loadRoomRules(const std::string& path)
{
    std::string text;
    if (!readFile(path, text))
        return LayoutError{path, 0, "cannot read the file"};
    return parseRoomRules(text, path);
}

} // namespace hf
