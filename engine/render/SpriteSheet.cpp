/*
 * Turns the JSON of a sprite sheet into checked sprites and refuses the whole sheet at the first
 * error. Load parses the full text, while LoadOutlines first cuts the shape arrays out of the raw
 * text; both end in FromJson, which does the checking. FromJson fills the palette before it reads
 * a sprite, because shape colours look names up in it through the shared SheetContext. The shape
 * readers throw a ShapeError that tells only what is wrong, and FromJson turns it into a
 * ResourceError with the file, sprite and shape.
 */
#include "engine/render/SpriteSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/QuickJson.h"
#include "engine/core/ResourceError.h"
#include "engine/core/Resources.h"
#include "engine/render/HexColor.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Borrows the path and the file name, so it must not outlive the FromJson call that made it.
struct SheetContext {
    std::string_view resPath;
    const std::string& file;
    // The transparent comparison lets ReadColor search with a string_view, without building a
    // string for each "@name".
    std::map<std::string, Color, std::less<>> palette;

    [[noreturn]] void Fail(const std::string& what) const {
        std::string message = "sprite sheet '" + std::string(resPath) + "'";
        if (!file.empty()) message += " (file " + file + ")";
        throw ResourceError(std::string(resPath), file, message + ": " + what);
    }
    [[noreturn]] void FailAt(std::size_t index, const std::string& what) const {
        Fail("sprites[" + std::to_string(index) + "]: " + what);
    }
};

// Writes `out` only on success, so a caller's default survives a refusal. The finite check follows
// the narrowing to float, as a number like 1e300 fits a double but not a float.
bool ReadNumber(const Json& value, float& out) {
    if (!value.is_number()) return false;
    float v = value.get<float>();
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// [a, b] of two finite numbers; false otherwise.
bool ReadPair(const Json& value, Vec2& out) {
    if (!value.is_array() || value.size() != 2) return false;
    // Read into a local first, so that a good first number with a bad second one leaves `out` as
    // it was.
    Vec2 v;
    if (!ReadNumber(value[0], v.x) || !ReadNumber(value[1], v.y)) return false;
    out = v;
    return true;
}

// An array of exactly `count` finite numbers.
bool ReadNumbers(const Json& value, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    // Unlike ReadPair this fills `out` as it goes: after a false the leading elements may already
    // be overwritten, so callers must not use them.
    for (std::size_t i = 0; i < count; ++i)
        if (!ReadNumber(value[i], out[i])) return false;
    return true;
}

// Shape and sprite errors carry where they are; the sheet context adds the file and sprite.
struct ShapeError {
    std::string what;
};

// False means the value is no colour at all, and the caller words the message. A palette name that
// is not found throws from here instead, since that message can give the name: "@gold" searches
// for "gold".
bool ReadColor(const SheetContext& ctx, const Json& value, Color& out) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (!text.empty() && text[0] == '@') {
        auto it = ctx.palette.find(std::string_view(text).substr(1));
        if (it == ctx.palette.end()) throw ShapeError{"palette has no colour \"" + text.substr(1) + "\""};
        out = it->second;
        return true;
    }
    return HexColor::Parse(text, out);
}

// `key` is used for the messages only. The result keeps PaintKind::None for "none"; every other
// accepted value sets a kind.
Paint ReadPaint(const SheetContext& ctx, const Json& value, const char* key) {
    Paint paint;
    const std::string where = std::string("\"") + key + "\": ";
    if (value.is_string()) {
        if (value.get_ref<const std::string&>() == "none") return paint;
        if (!ReadColor(ctx, value, paint.color))
            throw ShapeError{where + "expected \"#RRGGBB\", \"#RRGGBBAA\", \"@palette name\" or \"none\""};
        paint.kind = PaintKind::Solid;
        return paint;
    }
    if (!value.is_object()) throw ShapeError{where + "expected a colour or a gradient object"};
    bool linear = value.contains("linear");
    bool radial = value.contains("radial");
    // Equal flags mean both are present or both are missing, so one comparison refuses either
    // case.
    if (linear == radial) throw ShapeError{where + "a gradient has exactly one of \"linear\" and \"radial\""};
    for (const auto& [member, unused] : value.items())
        if (member != "linear" && member != "radial" && member != "stops")
            throw ShapeError{where + "unknown key \"" + member + "\""};
    float g[4] = {};
    if (linear) {
        if (!ReadNumbers(value["linear"], 4, g))
            throw ShapeError{where + "\"linear\" must be [x0, y0, x1, y1]"};
        paint.kind = PaintKind::Linear;
        paint.start = {g[0], g[1]};
        paint.end = {g[2], g[3]};
    } else {
        // g[2] is tested only after all three numbers were read, thanks to the short circuit.
        if (!ReadNumbers(value["radial"], 3, g) || g[2] <= 0.0f)
            throw ShapeError{where + "\"radial\" must be [cx, cy, r] with r > 0"};
        paint.kind = PaintKind::Radial;
        paint.start = {g[0], g[1]};
        paint.radius = g[2];
    }
    auto stops = value.find("stops");
    if (stops == value.end() || !stops->is_array() || stops->size() < 2)
        throw ShapeError{where + "\"stops\" must list two or more [offset, colour] pairs"};
    // Starting at 0 lets the first stop have any offset in range. Equal neighbours pass: 0, 0.5,
    // 0.5, 1 is accepted, while 0, 0.6, 0.4 is refused at stops[2].
    float last = 0.0f;
    for (std::size_t i = 0; i < stops->size(); ++i) {
        const Json& stop = (*stops)[i];
        GradientStop s;
        if (!stop.is_array() || stop.size() != 2 || !ReadNumber(stop[0], s.offset) ||
            !ReadColor(ctx, stop[1], s.color))
            throw ShapeError{where + "stops[" + std::to_string(i) + "] must be [offset, colour]"};
        if (s.offset < 0.0f || s.offset > 1.0f || s.offset < last)
            throw ShapeError{where + "stops[" + std::to_string(i) +
                             "]: offsets run from 0 to 1, never falling"};
        last = s.offset;
        paint.stops.push_back(s);
    }
    return paint;
}

std::vector<Vec2> ReadPoints(const Json& value, std::size_t minimum, const char* key) {
    std::vector<Vec2> points;
    if (value.is_array()) {
        points.reserve(value.size());
        for (const Json& p : value) {
            Vec2 v;
            if (!ReadPair(p, v)) {
                // One bad point empties the list, so it falls into the same error as a list that
                // is too short or no array. With [[0, 0], [1], [2, 2]] the second entry clears it
                // and 0 < 3 throws. This relies on `minimum` being at least 1.
                points.clear();
                break;
            }
            points.push_back(v);
        }
    }
    if (points.size() < minimum)
        throw ShapeError{std::string("\"") + key + "\" must list " + std::to_string(minimum) +
                         " or more [x, y] points"};
    return points;
}

// Checks the member names first, then reads the geometry, then the paints, so that a misspelt key
// is reported before any value is looked at.
VectorShape ReadShape(const SheetContext& ctx, const Json& json) {
    if (!json.is_object()) throw ShapeError{"not an object"};
    static const char* const kGeometry[] = {"rect", "circle", "ellipse", "polygon", "line"};
    static const char* const kOther[] = {"radius", "fill", "stroke", "strokeWidth", "opacity"};
    const char* geometry = nullptr;
    for (const auto& [member, unused] : json.items()) {
        bool known = false;
        for (const char* g : kGeometry) {
            if (member != g) continue;
            // `geometry` still holds the name met earlier, so the message can give both.
            if (geometry) throw ShapeError{std::string("has both \"") + geometry + "\" and \"" + g + "\""};
            geometry = g;
            known = true;
        }
        for (const char* o : kOther) known = known || member == o;
        if (!known) throw ShapeError{"unknown key \"" + member + "\""};
    }
    if (!geometry) throw ShapeError{"needs one of \"rect\", \"circle\", \"ellipse\", \"polygon\", \"line\""};

    VectorShape shape;
    // A std::string, so that the comparisons below look at the characters and not at pointers.
    const std::string g = geometry;
    float v[4] = {};
    if (g == "rect") {
        if (!ReadNumbers(json["rect"], 4, v) || v[2] < 0.0f || v[3] < 0.0f)
            throw ShapeError{"\"rect\" must be [x, y, width, height] with sizes >= 0"};
        shape.kind = ShapeKind::Rect;
        shape.origin = {v[0], v[1]};
        shape.size = {v[2], v[3]};
        if (json.contains("radius")) {
            if (!ReadNumber(json["radius"], shape.cornerRadius) || shape.cornerRadius < 0.0f)
                throw ShapeError{"\"radius\" must be a number >= 0"};
            // Rounding cannot take more than half the shorter side: a 100 by 20 rect with radius
            // 50 gets min(50, 10) = 10, and a rect with a zero side gets 0.
            shape.cornerRadius = std::min(shape.cornerRadius, std::min(v[2], v[3]) * 0.5f);
        }
    } else if (json.contains("radius")) {
        // Tested ahead of the other geometries, so this one branch refuses "radius" for all of
        // them.
        throw ShapeError{"\"radius\" belongs to \"rect\" only"};
    } else if (g == "circle") {
        if (!ReadNumbers(json["circle"], 3, v) || v[2] <= 0.0f)
            throw ShapeError{"\"circle\" must be [cx, cy, r] with r > 0"};
        shape.kind = ShapeKind::Ellipse;
        shape.center = {v[0], v[1]};
        // A circle is stored as an ellipse with equal radii, so there is no separate kind for
        // renderers to handle.
        shape.radii = {v[2], v[2]};
    } else if (g == "ellipse") {
        if (!ReadNumbers(json["ellipse"], 4, v) || v[2] <= 0.0f || v[3] <= 0.0f)
            throw ShapeError{"\"ellipse\" must be [cx, cy, rx, ry] with radii > 0"};
        shape.kind = ShapeKind::Ellipse;
        shape.center = {v[0], v[1]};
        shape.radii = {v[2], v[3]};
    } else if (g == "polygon") {
        shape.kind = ShapeKind::Polygon;
        shape.points = ReadPoints(json["polygon"], 3, "polygon");
    } else {
        shape.kind = ShapeKind::Polyline;
        shape.points = ReadPoints(json["line"], 2, "line");
    }

    if (auto fill = json.find("fill"); fill != json.end()) {
        if (shape.kind == ShapeKind::Polyline)
            throw ShapeError{"a \"line\" has no fill; give it a \"stroke\""};
        shape.fill = ReadPaint(ctx, *fill, "fill");
    }
    if (auto stroke = json.find("stroke"); stroke != json.end()) {
        shape.stroke = ReadPaint(ctx, *stroke, "stroke");
        // The default width for a stroke given without one. It must be set before "strokeWidth" is
        // read, or it would overwrite the file's value.
        shape.strokeWidth = 1.0f;
    }
    if (auto width = json.find("strokeWidth"); width != json.end()) {
        // Tests for the key and not for a visible paint, so a width beside "stroke": "none" is
        // accepted.
        if (!json.contains("stroke")) throw ShapeError{"\"strokeWidth\" without a \"stroke\""};
        if (!ReadNumber(*width, shape.strokeWidth) || shape.strokeWidth <= 0.0f)
            throw ShapeError{"\"strokeWidth\" must be a number > 0"};
    }
    if (auto opacity = json.find("opacity"); opacity != json.end()) {
        if (!ReadNumber(*opacity, shape.opacity) || shape.opacity < 0.0f || shape.opacity > 1.0f)
            throw ShapeError{"\"opacity\" must be a number from 0 to 1"};
    }
    // A bare shape is a white silhouette, so that a sprite renderer's colour tints it.
    if (!json.contains("fill") && !json.contains("stroke")) {
        if (shape.kind == ShapeKind::Polyline) throw ShapeError{"a \"line\" needs a \"stroke\""};
        // Only the kind is set, so the white comes from the value a Color starts with.
        shape.fill.kind = PaintKind::Solid;
    }
    return shape;
}

// Having no palette is fine. Entries go straight to HexColor and not through ReadColor, so one
// palette entry is never looked up through another.
void ReadPalette(SheetContext& ctx, const Json& json) {
    auto palette = json.find("palette");
    if (palette == json.end()) return;
    if (!palette->is_object()) ctx.Fail("\"palette\" must be an object of name: colour");
    for (const auto& [name, value] : palette->items()) {
        Color color;
        if (!value.is_string() || !HexColor::Parse(value.get_ref<const std::string&>(), color))
            ctx.Fail("palette \"" + name + "\": expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        ctx.palette[name] = color;
    }
}

// The index just past the string that opens at `at`, or npos when the text ends inside it. A quote is
// escaped by an odd run of backslashes before it.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    // In "a\"b" with its opening quote at 0, the search finds the quote at 3 behind one backslash,
    // goes on from 4, finds the quote at 5 behind none and returns 6.
    std::size_t from = at + 1;
    for (;;) {
        const std::size_t quote = text.find('"', from);
        if (quote == std::string_view::npos) return quote;
        // The count stops at the opening quote, so backslashes before the string are not taken for
        // its own. An even run is made of escaped backslashes and leaves the quote a real end.
        std::size_t slashes = 0;
        while (quote - slashes > at + 1 && text[quote - slashes - 1] == '\\') ++slashes;
        if (slashes % 2 == 0) return quote + 1;
        from = quote + 1;
    }
}

// Skips the four white space characters JSON allows. The result may be text.size(), so callers
// test it before reading a byte.
std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
        ++at;
    return at;
}

// The bytes a scan over a "shapes" value stops at: its brackets and the quotes of its strings. Numbers
// and white space, most of a generated sheet, are passed over by one look-up each.
constexpr std::array<bool, 256> kStructural = [] {
    std::array<bool, 256> table{};
    // The cast matters where char is signed: a byte of 128 or more, as in UTF-8 text, would
    // otherwise be a negative index.
    for (const char c : std::string_view("\"[]{}")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The index of the bracket that closes the array or object opening at `at`; npos when the text ends
// first.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
    // `at` must be on the opening bracket, which takes the depth to 1. In [{"a":"]"}] the depth
    // goes 1, 2, 1, 0; the quoted bracket is stepped over, and the result is 10.
    int depth = 0;
    for (std::size_t k = at; k < text.size(); ++k) {
        while (!kStructural[static_cast<unsigned char>(text[k])])
            if (++k == text.size()) return std::string_view::npos;
        const char c = text[k];
        if (c == '"') {
            const std::size_t stringEnd = StringEnd(text, k);
            if (stringEnd == std::string_view::npos) return stringEnd;
            // One back, because the loop's ++k then lands just past the closing quote.
            k = stringEnd - 1;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (--depth == 0) {
            return k;
        }
    }
    return std::string_view::npos;
}

// `text` with the array value of every "shapes" member replaced by an empty one. Strings are stepped
// over whole, so a quoted bracket or name never counts. Nothing when the text ends inside a string or a
// value: the full parse then reports where.
std::optional<std::string> WithoutShapes(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 8);
    std::size_t i = 0;
    while (i < text.size()) {
        // With no quote left, npos becomes the text's size: the tail is copied whole and the loop
        // ends.
        const std::size_t quote = std::min(text.find('"', i), text.size());
        out.append(text.substr(i, quote - i));
        i = quote;
        if (i == text.size()) break;
        const std::size_t end = StringEnd(text, i);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view token = text.substr(i, end - i);
        out.append(token);
        i = end;
        if (token != "\"shapes\"") continue;
        std::size_t k = SkipSpace(text, i);
        // A string value "shapes" gets this far too, but no colon follows it. Leaving `i` alone
        // lets the next round copy whatever was peeked at.
        if (k >= text.size() || text[k] != ':') continue;
        k = SkipSpace(text, k + 1);
        // Anything but an array is left for FromJson to refuse.
        if (k >= text.size() || text[k] != '[') continue;
        k = ValueEnd(text, k);
        if (k == std::string_view::npos) return std::nullopt;
        // The colon is written again because `i` still stands right behind the name: `"shapes" :
        // [1, 2],` becomes `"shapes":[],`. The member itself stays, so FromJson still refuses it
        // where it does not belong.
        out.append(":[]");
        i = k + 1;
    }
    return out;
}

}  // namespace

SpriteSheet SpriteSheet::Load(std::string_view resPath) {
    const Resources& resources = Resources::Instance();
    Json json = resources.LoadJson(resPath);
    return FromJson(json, resPath, resources.FullPath(resPath).string());
}

SpriteSheet SpriteSheet::LoadOutlines(std::string_view resPath) {
    const Resources& resources = Resources::Instance();
    const std::filesystem::path file = resources.FullPath(resPath);
    const std::optional<std::string> outlines = WithoutShapes(resources.ReadText(resPath));
    // The fallback reads the file in full, so a sheet that does load this way has its shapes.
    if (!outlines) return Load(resPath);
    std::optional<Json> json = QuickParseJson(*outlines);
    // The messages of a malformed file name places in the file as written, which only the full parse has.
    if (!json) return Load(resPath);
    return FromJson(*json, resPath, file.string());
}

SpriteSheet SpriteSheet::FromJson(const Json& json, std::string_view resPath,
                                  const std::string& fileForMessages) {
    SheetContext ctx{resPath, fileForMessages, {}};
    // The order of the tests matters: operator[] on a const object needs the key to exist.
    if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_array())
        ctx.Fail("expected an object with a \"sprites\" array");
    for (const auto& [member, unused] : json.items())
        if (member != "sprites" && member != "palette") ctx.Fail("unknown key \"" + member + "\"");
    ReadPalette(ctx, json);

    SpriteSheet sheet;
    sheet.path_ = std::string(resPath);
    const auto& entries = json["sprites"];
    sheet.sprites_.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (!entry.is_object()) ctx.FailAt(i, "not an object");
        auto sprite = std::make_shared<Sprite>();
        // The name is read before the other members so that their messages can include it.
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            ctx.FailAt(i, "\"name\" must be a non-empty text");
        sprite->name = name->get<std::string>();
        const std::string who = "'" + sprite->name + "': ";
        for (const auto& [member, unused] : entry.items())
            if (member != "name" && member != "size" && member != "pivot" && member != "border" &&
                member != "shapes")
                ctx.FailAt(i, who + "unknown key \"" + member + "\"");
        // Must come before "border", which is checked against the size. Zero is allowed.
        auto size = entry.find("size");
        if (size == entry.end() || !ReadPair(*size, sprite->size) || sprite->size.x < 0.0f ||
            sprite->size.y < 0.0f)
            ctx.FailAt(i, who + "\"size\" must be [width, height], two numbers >= 0");
        if (auto pivot = entry.find("pivot"); pivot != entry.end() && !ReadPair(*pivot, sprite->pivot))
            ctx.FailAt(i, who + "\"pivot\" must be [x, y], two numbers");
        if (auto border = entry.find("border"); border != entry.end()) {
            float b[4] = {};
            // Opposite borders may meet but not overlap: for size [10, 6], [4, 1, 6, 5] passes
            // with 4 + 6 = 10, and [5, 1, 6, 5] fails with 11.
            if (!ReadNumbers(*border, 4, b) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
                b[0] + b[2] > sprite->size.x || b[1] + b[3] > sprite->size.y)
                ctx.FailAt(
                    i, who + "\"border\" must be [left, bottom, right, top], numbers >= 0 within the size");
            sprite->border = {b[0], b[1], b[2], b[3]};
        }
        if (auto shapes = entry.find("shapes"); shapes != entry.end()) {
            if (!shapes->is_array()) ctx.FailAt(i, who + "\"shapes\" must be an array");
            sprite->shapes.reserve(shapes->size());
            for (std::size_t s = 0; s < shapes->size(); ++s) {
                try {
                    sprite->shapes.push_back(ReadShape(ctx, (*shapes)[s]));
                } catch (const ShapeError& e) {
                    // Adds the place a ShapeError lacks, giving for example sprites[2]: 'far':
                    // shapes[0]: and then the reason.
                    ctx.FailAt(i, who + "shapes[" + std::to_string(s) + "]: " + e.what);
                }
            }
        }
        // `i` is also the sprite's position in sprites_, since each round appends one sprite or
        // throws. emplace keeps an existing entry, so on a repeat it->second is the first holder
        // of the name.
        auto [it, inserted] = sheet.index_.emplace(sprite->name, i);
        if (!inserted)
            ctx.FailAt(
                i, "'" + sprite->name + "' repeats the name of sprites[" + std::to_string(it->second) + "]");
        // From here on the sprite is held as const. The move comes last because the name is still
        // needed above.
        sheet.sprites_.push_back(std::move(sprite));
    }
    return sheet;
}

// The returned pointer shares ownership with the sheet. The index is keyed by std::string without
// transparent look-up, so each call builds a string.
std::shared_ptr<const Sprite> SpriteSheet::Find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : sprites_[it->second];
}

}  // namespace engine
