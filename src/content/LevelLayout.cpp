/*
 * Turns the text of a level into a grid of cells, or into an error with the file name, line number
 * and reason. The parser goes line by line in one of two modes, directives outside the map and
 * grid rows between "map" and "end", and stops at the first bad line. Checks that need the whole
 * text run after the last line. Rows may differ in length, so the queries on the finished layout
 * take each row's own size and read cells beyond it as Void.
 */
#include "content/LevelLayout.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace hf
{

namespace
{

// An unknown character returns false and leaves kind unset, so the result must be checked before
// kind is read.
bool cellKindOf(char c, CellKind& kind)
{
    switch (c)
    {
    case ' ': kind = CellKind::Void; return true;
    case '#': kind = CellKind::Wall; return true;
    case '.': kind = CellKind::Floor; return true;
    case 'P': kind = CellKind::PlayerStart; return true;
    case 'D': kind = CellKind::Document; return true;
    case 'C': kind = CellKind::Coin; return true;
    case 'L': kind = CellKind::Lamp; return true;
    case 'N': kind = CellKind::PatrolPoint; return true;
    case 'S': kind = CellKind::SpeedUp; return true;
    case 'X': kind = CellKind::Obstacle; return true;
    case '=': kind = CellKind::DoorNorthSouth; return true;
    case ']': kind = CellKind::DoorEastWest; return true;
    default: return false;
    }
}

std::string trim(std::string_view s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// The whole text has to be a number: from_chars stops at the "m" of "2m", ptr is then short of
// end, and the text is refused. Empty text fails through ec.
bool parseNumber(const std::string& text, float& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// Serves one text only: the line number, start count and layout build up in the members, and run()
// does not reset them.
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
            // getline splits at the line feed alone, so files with CRLF endings leave a '\r' that
            // a map row would reject as an unknown character.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            // Both handlers return false only through reject(), so error_ already names the
            // current line here.
            if (inMap_ ? !mapLine(raw) : !directiveLine(raw))
                return error_;
        }
        if (!sawMap_)
            return fail(line_, "no map: the grid must follow a line \"map\"");
        if (inMap_)
            return fail(line_, "the map is not closed by a line \"end\"");
        if (layout_.rows.empty())
            return fail(mapLine_, "the map has no rows");
        if (starts_ == 0)
            return fail(mapLine_, "the map has no player start 'P'");
        return layout_;
    }

private:
    LayoutError fail(int line, std::string reason)
    {
        error_ = LayoutError{file_, line, std::move(reason)};
        return error_;
    }
    bool reject(std::string reason)
    {
        fail(line_, std::move(reason));
        return false;
    }

    bool directiveLine(const std::string& raw)
    {
        // The cut at '#' is made only outside the map, where it starts a comment; inside, the same
        // character is a wall. "cell 2 # metres" becomes "cell 2".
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
            sawMap_ = inMap_ = true;
            mapLine_ = line_;
            return true;
        }
        if (word == "name")
        {
            layout_.name = value;
            return true;
        }
        if (word == "cell" || word == "height")
        {
            float v = 0;
            const bool isCell = word == "cell";
            const float lo = isCell ? 0.5f : 2.0f;
            // Both limits are inclusive: "cell 0.5" and "height 10" pass, while "height 1.5" is
            // refused.
            if (!parseNumber(value, v) || v < lo || v > 10.0f)
                return reject(word + " needs a number of metres from " + (isCell ? "0.5" : "2") + " to 10, not \"" +
                              value + "\"");
            (word == "cell" ? layout_.cell : layout_.height) = v;
            return true;
        }
        if (word == "facing")
        {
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
        // The known directives are still accepted after "end"; only an unknown word gets this far.
        if (sawMap_)
            return reject("text after the map's \"end\": \"" + word + "\"");
        return reject("unknown directive \"" + word + "\"");
    }

    bool mapLine(const std::string& raw)
    {
        // An indented "end" closes the map too. No row can be mistaken for it, as none of its
        // letters is a map character.
        if (trim(raw) == "end")
        {
            inMap_ = false;
            return true;
        }
        std::vector<CellKind> row;
        for (size_t i = 0; i < raw.size(); ++i)
        {
            CellKind kind;
            if (!cellKindOf(raw[i], kind))
                return reject(std::string("unknown map character '") + raw[i] + "' in column " +
                                       std::to_string(i + 1));
            // starts_ counts across rows, so a second 'P' is caught wherever it stands; run()
            // catches a missing one.
            if (kind == CellKind::PlayerStart && ++starts_ > 1)
                return reject("a second player start 'P' in column " + std::to_string(i + 1));
            row.push_back(kind);
        }
        // A blank line inside the map is stored as a row without cells and still takes up one
        // cell's depth.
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

int LevelLayout::columnCount() const
{
    size_t n = 0;
    for (auto& r : rows)
        n = std::max(n, r.size());
    return int(n);
}

CellKind LevelLayout::at(int row, int column) const
{
    // The row is checked before its length is read, so any pair of indices may be passed in.
    if (row < 0 || row >= rowCount() || column < 0 || column >= int(rows[size_t(row)].size()))
        return CellKind::Void;
    return rows[size_t(row)][size_t(column)];
}

bool LevelLayout::walkable(int row, int column) const
{
    const CellKind k = at(row, column);
    return k != CellKind::Void && k != CellKind::Wall;
}

Vec3 LevelLayout::centre(int row, int column) const
{
    // Rows run south while z grows north, so the last row lies at z = 0. With 3 rows and a cell of
    // 2, row 0, column 1 has its centre at (2, 0, 4).
    return {float(column) * cell, 0.0f, float(rowCount() - 1 - row) * cell};
}

int LevelLayout::count(CellKind kind) const
{
    int n = 0;
    for (auto& r : rows)
        for (CellKind k : r)
            n += k == kind;
    return n;
}

std::string LayoutError::message() const { return file + ":" + std::to_string(line) + ": " + reason; }

LayoutResult parseLevelLayout(const std::string& text, const std::string& file) { return Parser(file).run(text); }

LayoutResult loadLevelLayout(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return LayoutError{path, 0, "cannot read the file"};
    std::ostringstream s;
    s << in.rdbuf();
    return parseLevelLayout(s.str(), path);
}

} // namespace hf
