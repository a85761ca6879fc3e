/*
 * Builds an ItemDatabase from text in two stages. ParseItemDatabase cuts the text into lines,
 * Tokenize splits each into words, and Parser::Line files them under the newest category and item.
 * Once the last line is read, Parser::Finish moves the result into the database and fills in the
 * properties that name another item, so an item may be named above the line that defines it.
 * Helpers report a bad line by throwing ParseError, which ParseItemDatabase catches to add the
 * source name and line number.
 */
#include "framework/items/ItemDatabaseText.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace Travane
{
namespace
{

struct ParseError
{
    std::string reason;
};

// Splits a line into words and quoted strings; stops at a '#' outside quotes.
std::vector<std::string> Tokenize(std::string_view line)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size())
    {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        std::string token;
        // A quoted token may be empty or contain blanks and '#'. Its closing quote ends it even
        // without a blank after it, so "a"b gives the two tokens a and b.
        if (c == '"')
        {
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                char d = line[i++];
                if (d == '\\' && i < line.size())
                    token += line[i++];
                else if (d == '"')
                {
                    closed = true;
                    break;
                }
                else
                    token += d;
            }
            if (!closed)
                throw ParseError{"unterminated string"};
        }
        else
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                token += line[i++];
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Finite only: "nan" and "inf" are no values a designer means.
float ParseFloat(const std::string& token, const std::string& what)
{
    float value = 0.0f;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be used up: "12x" stops at the x and is rejected. A value too large
    // for a float comes back as an error in ec.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        throw ParseError{what + " must be a number, not '" + token + "'"};
    return value;
}

// "12.5" fails because reading stops at the point, and a number beyond the range of int is an
// error instead of wrapping.
int ParseInt(const std::string& token, const std::string& what)
{
    int value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size())
        throw ParseError{what + " must be a whole number, not '" + token + "'"};
    return value;
}

// One value of a property of that type, as the float it is kept in.
float ParseValue(ItemPropertyType type, const std::string& token, const std::string& what)
{
    switch (type)
    {
    case ItemPropertyType::Boolean:
        if (token == "true" || token == "1")
            return 1.0f;
        if (token == "false" || token == "0")
            return 0.0f;
        throw ParseError{what + " must be true or false, not '" + token + "'"};
    case ItemPropertyType::Integer: return float(ParseInt(token, what));
    case ItemPropertyType::ItemId:
    {
        const int id = ParseInt(token, what);
        // A float holds every whole number up to 16777216 exactly, so an id within these limits
        // comes back unchanged when it is cast to int again.
        if (id < -ItemProperty::MaxItemId || id > ItemProperty::MaxItemId)
            throw ParseError{what + " " + token + " is outside -9999999 .. 9999999"};
        return float(id);
    }
    case ItemPropertyType::Float: break;
    }
    return ParseFloat(token, what);
}

// An unknown word gives nullopt instead of an error, because Property uses this to tell whether
// its third token is a type or already the value.
std::optional<ItemPropertyType> ParseType(const std::string& token)
{
    if (token == "Boolean")
        return ItemPropertyType::Boolean;
    if (token == "Integer")
        return ItemPropertyType::Integer;
    if (token == "Float")
        return ItemPropertyType::Float;
    if (token == "ItemId")
        return ItemPropertyType::ItemId;
    return std::nullopt;
}

void ExpectCount(const std::vector<std::string>& t, std::size_t count, const char* usage)
{
    if (t.size() != count)
        throw ParseError{std::string("expected: ") + usage};
}

// A property that names an item, noted until Finish can look up the id. It keeps indices because
// pointers would dangle when the vectors grow.
struct ItemReference
{
    std::size_t category;
    std::size_t item;
    std::size_t property;
    std::string name;
    int line;
};

// Line must see the statements in text order, as each one builds on the category, item and
// definitions above it. Finish comes last and once, since it moves the collected data out.
class Parser
{
public:
    void Line(const std::vector<std::string>& t, int line)
    {
        const std::string& key = t[0];
        if (key == "define")
            Define(t);
        else if (key == "category")
        {
            ExpectCount(t, 2, "category \"Name\"");
            categories_.push_back({t[1], {}});
            // Without this, a field line right after a category would reach for the last item of
            // an empty list.
            haveItem_ = false;
        }
        else if (key == "item")
        {
            ExpectCount(t, 2, "item \"Name\"");
            if (categories_.empty())
                throw ParseError{"item '" + t[1] + "' comes before any category"};
            // emplace leaves an existing entry untouched and returns it, which supplies the first
            // line for the message. The map spans all categories, so a name cannot recur in
            // another one.
            if (auto [first, added] = nameLines_.emplace(t[1], line); !added)
                throw ParseError{"item '" + t[1] + "' is defined twice (first at line " +
                                 std::to_string(first->second) + ")"};
            ItemInfo info;
            info.m_Name = t[1];
            info.m_Category = categories_.back().m_Name;
            categories_.back().m_Items.push_back(std::move(info));
            haveItem_ = true;
        }
        else if (key == "id" || key == "stack" || key == "icon" || key == "pickup" || key == "description" ||
                 key == "property")
            ItemField(t, line);
        else
            throw ParseError{"unknown keyword '" + key + "'"};
    }

    std::unique_ptr<ItemDatabase> Finish(const std::string& source)
    {
        auto db = std::make_unique<ItemDatabase>(std::move(categories_), std::move(definitions_));
        // Item references resolve against the ids the database settled on.
        for (const ItemReference& r : references_)
        {
            const ItemInfo* target = db->FindItemByName(r.name);
            if (!target)
            {
                hf::Log::error(source + ":" + std::to_string(r.line) + ": no item named '" + r.name + "'");
                return nullptr;
            }
            // The indices were taken while parsing, so this relies on the database keeping
            // categories, items and properties in the order they were handed over.
            ItemInfo& owner = const_cast<ItemInfo&>(db->Categories()[r.category].m_Items[r.item]);
            owner.m_Properties[r.property].m_FixedValue = float(target->m_Id);
        }
        return db;
    }

private:
    void Define(const std::vector<std::string>& t)
    {
        ExpectCount(t, 3, "define \"Name\" Type");
        auto type = ParseType(t[2]);
        if (!type)
            throw ParseError{"unknown property type '" + t[2] + "' (Boolean, Integer, Float or ItemId)"};
        for (const auto& d : definitions_)
            if (d.Name == t[1])
                throw ParseError{"property '" + t[1] + "' is defined twice"};
        definitions_.push_back({t[1], *type});
    }

    // Fills the newest item in place. A repeated stack, icon, pickup or description replaces the
    // earlier one, a second id is an error, and each property line adds another entry.
    void ItemField(const std::vector<std::string>& t, int line)
    {
        if (!haveItem_)
            throw ParseError{"'" + t[0] + "' outside an item"};
        ItemInfo& item = categories_.back().m_Items.back();
        const std::string& key = t[0];
        if (key == "property")
        {
            Property(item, t, line);
            return;
        }
        ExpectCount(t, 2, (key + " VALUE").c_str());
        if (key == "id")
            item.m_Id = Id(item, t[1], line);
        else if (key == "stack")
        {
            item.m_StackSize = ParseInt(t[1], "stack");
            if (item.m_StackSize < 1)
                throw ParseError{"stack must be at least 1, not " + t[1]};
        }
        else if (key == "icon")
            item.m_Icon = t[1];
        else if (key == "pickup")
            item.m_Pickup = t[1];
        else
            item.m_Description = t[1];
    }

    // Stored ids must be unique and non-zero; a missing one is drawn at load.
    int Id(const ItemInfo& item, const std::string& token, int line)
    {
        const int id = int(ParseValue(ItemPropertyType::ItemId, token, "id"));
        if (id == 0)
            throw ParseError{"id 0 is not an id (leave the line out to have one drawn)"};
        // Tested before the id is recorded, so repeating the same id within one item is reported
        // as two ids, not as a clash with itself.
        if (item.m_Id != 0)
            throw ParseError{"item '" + item.m_Name + "' has two ids"};
        if (auto [first, added] = idLines_.emplace(id, IdOwner{item.m_Name, line}); !added)
            throw ParseError{"id " + token + " is already the id of '" + first->second.name + "' (line " +
                             std::to_string(first->second.line) + ")"};
        return id;
    }

    void Property(ItemInfo& item, const std::vector<std::string>& t, int line)
    {
        if (t.size() < 3)
            throw ParseError{"expected: property \"Name\" [Type] VALUE"};
        ItemPropertyInfo p;
        p.m_Name = t[1];
        std::size_t next = 2;
        // A type written on the line wins over the defined one. For "Loaded" Boolean true, next
        // moves to 3 and one value remains; for "Skin ID" random 0 3 it stays 2 and three remain.
        if (auto type = ParseType(t[2]))
        {
            p.m_Type = *type;
            ++next;
        }
        else if (const ItemPropertyDefinition* d = FindDefinition(t[1]))
            p.m_Type = d->Type;
        else
            throw ParseError{"property '" + t[1] + "' has no type: define it first or give its type"};
        // A line such as property "Ammo" Integer passes the size check above but leaves nothing at
        // t[next].
        if (next >= t.size())
            throw ParseError{"property '" + t[1] + "' has no value"};

        const std::string& first = t[next];
        const std::size_t valueCount = t.size() - next;
        // Neither random nor item is a valid value of the four types, so the two words cannot be
        // mistaken for one.
        if (first == "random")
        {
            if (p.m_Type != ItemPropertyType::Integer && p.m_Type != ItemPropertyType::Float)
                throw ParseError{"only Integer and Float properties can be random"};
            if (valueCount != 3)
                throw ParseError{"expected: random MIN MAX"};
            p.m_UseRandomValue = true;
            p.m_RandomValueRange = {ParseValue(p.m_Type, t[next + 1], "random minimum"),
                                    ParseValue(p.m_Type, t[next + 2], "random maximum")};
            if (p.m_RandomValueRange.x > p.m_RandomValueRange.y)
                throw ParseError{"random range " + t[next + 1] + " .. " + t[next + 2] + " is reversed"};
        }
        else if (first == "item")
        {
            if (p.m_Type != ItemPropertyType::ItemId)
                throw ParseError{"only ItemId properties can name an item"};
            if (valueCount != 2)
                throw ParseError{"expected: item \"Name\""};
            // The property is not in the list yet, so the current size is the index it gets from
            // the push_back below: with two properties present, 2. Its value stays 0 until Finish.
            references_.push_back({categories_.size() - 1, categories_.back().m_Items.size() - 1,
                                   item.m_Properties.size(), t[next + 1], line});
        }
        else
        {
            if (valueCount != 1)
                throw ParseError{"property '" + t[1] + "' takes one value"};
            p.m_FixedValue = ParseValue(p.m_Type, first, "the value of '" + t[1] + "'");
        }
        item.m_Properties.push_back(std::move(p));
    }

    const ItemPropertyDefinition* FindDefinition(const std::string& name) const
    {
        for (const auto& d : definitions_)
            if (d.Name == name)
                return &d;
        return nullptr;
    }

    std::vector<ItemCategory> categories_;
    std::vector<ItemPropertyDefinition> definitions_;
    std::vector<ItemReference> references_;
    struct IdOwner
    {
        std::string name;
        int line;
    };
    std::unordered_map<int, IdOwner> idLines_;
    std::unordered_map<std::string, int> nameLines_;
    // True from an item line to the next category line; ItemField relies on it before calling
    // back() on both lists.
    bool haveItem_ = false;
};

} // namespace

std::unique_ptr<ItemDatabase> ParseItemDatabase(std::string_view text, const std::string& sourceName)
{
    Parser parser;
    int lineNumber = 0;
    std::size_t start = 0;
    // For "a\nb", start runs 0, 2, 4 and the loop ends past size 3. An empty text makes one pass
    // with an empty line.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        try
        {
            auto tokens = Tokenize(text.substr(start, end - start));
            if (!tokens.empty())
                parser.Line(tokens, lineNumber);
        }
        catch (const ParseError& e)
        {
            hf::Log::error(sourceName + ":" + std::to_string(lineNumber) + ": " + e.reason);
            return nullptr;
        }
        start = end + 1;
    }
    return parser.Finish(sourceName);
}

std::unique_ptr<ItemDatabase> LoadItemDatabaseFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        hf::Log::error(path + ": the item database cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    // An empty file puts the text stream in a failed state, yet str() still returns an empty
    // string, so it is parsed like an empty text.
    text << in.rdbuf();
    return ParseItemDatabase(text.str(), path);
}

} // namespace Travane
