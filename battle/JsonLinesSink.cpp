/*
 * Turns battle reports into lines of JSON, one object per line. Each report opens with Begin, adds
 * its fields through the typed writers and closes with End, which passes the buffered text to the
 * stream and counts the line. The writers share one buffer and its fill mark used_, so the calls
 * of one report must not be mixed with those of another. Text goes in through Raw in chunks, while
 * numbers are formatted in place after Reserve has made room.
 */
#include "battle/JsonLinesSink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>

#include "battle/Unit.h"
#include "engine/core/FrameClock.h"
#include "engine/render/SortingGroup.h"

namespace {

// Room for one field of fixed size: a key, a separator and a number.
constexpr std::size_t kFieldRoom = 64;

}  // namespace

// The stream is held by reference, so it has to outlive the reports written here.
JsonLinesSink::JsonLinesSink(std::ostream& out, double sceneStartTime)
    : out_(out), sceneStartTime_(sceneStartTime) {}

// Emptying the buffer frees its full 1024 bytes and no more, so `room` must stay within that size.
void JsonLinesSink::Reserve(std::size_t room) {
    if (buffer_.size() - used_ >= room) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

// Text may be longer than the buffer: 1500 bytes into an empty one are copied as 1024, sent on,
// and then the other 476.
void JsonLinesSink::Raw(std::string_view text) {
    while (!text.empty()) {
        Reserve(1);
        const std::size_t n = std::min(text.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, text.data(), n);
        used_ += n;
        text.remove_prefix(n);
    }
}

// The leading comma means a field must already stand before this one, which Begin ensures. Keys
// are copied unescaped, so they must hold no quotes, backslashes or control characters.
void JsonLinesSink::Key(std::string_view key) {
    Raw(",\"");
    Raw(key);
    Raw("\":");
}

// Leaves the object open for further fields. The frame number is written by hand because, as the
// first field, it takes no comma. The event name is not escaped.
void JsonLinesSink::Begin(std::string_view event) {
    const engine::FrameClock& clock = engine::FrameClock::Instance();
    Raw("{\"f\":");
    // Room is made before `at` is taken, because a flush sets used_ back to 0 and would leave the
    // pointer at the wrong place.
    Reserve(kFieldRoom);
    char* at = buffer_.data() + used_;
    used_ += static_cast<std::size_t>(
        std::to_chars(at, buffer_.data() + buffer_.size(), clock.FrameCount()).ptr - at);
    // Time counts from the scene's start: a clock at 12.5 with a start of 10.0 gives 2.5.
    Double("t", clock.Time() - sceneStartTime_);
    Raw(",\"ev\":\"");
    Raw(event);
    Raw("\"");
}

// A line that never ran short of buffer room reaches the stream in this single write; a longer one
// has had its earlier parts sent already. The stream itself is not flushed.
void JsonLinesSink::End() {
    Raw("}\n");
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
    ++lines_;
}

void JsonLinesSink::String(std::string_view key, std::string_view value) {
    Key(key);
    Raw("\"");
    // Escaped piece by piece: runs of plain characters are copied whole.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Without the unsigned type, bytes of 0x80 and above, as in UTF-8 text, could turn
        // negative and be escaped as control characters.
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // `plain` marks where the uncopied run begins. For a"b the quote at index 1 sends a, moves
        // the mark to 2 and writes the escape; the b follows after the loop.
        Raw(value.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '"':
                Raw("\\\"");
                break;
            case '\\':
                Raw("\\\\");
                break;
            case '\n':
                Raw("\\n");
                break;
            case '\t':
                Raw("\\t");
                break;
            case '\r':
                Raw("\\r");
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                Raw(std::string_view(escape, sizeof(escape)));
            }
        }
    }
    Raw(value.substr(plain));
    Raw("\"");
}

void JsonLinesSink::Integer(std::string_view key, std::int64_t value) {
    Key(key);
    Reserve(kFieldRoom);
    char* at = buffer_.data() + used_;
    used_ += static_cast<std::size_t>(std::to_chars(at, buffer_.data() + buffer_.size(), value).ptr - at);
}

// Kept apart from Double so that the shortest form is chosen for a float: 0.1f is written as 0.1,
// where widening it first would give 0.10000000149011612.
void JsonLinesSink::Float(std::string_view key, float value) {
    Key(key);
    // JSON has no form for infinity or NaN, so null keeps the line parseable.
    if (!std::isfinite(value)) return Raw("null");
    Reserve(kFieldRoom);
    char* at = buffer_.data() + used_;
    used_ += static_cast<std::size_t>(std::to_chars(at, buffer_.data() + buffer_.size(), value).ptr - at);
}

void JsonLinesSink::Double(std::string_view key, double value) {
    Key(key);
    if (!std::isfinite(value)) return Raw("null");
    Reserve(kFieldRoom);
    char* at = buffer_.data() + used_;
    used_ += static_cast<std::size_t>(std::to_chars(at, buffer_.data() + buffer_.size(), value).ptr - at);
}

void JsonLinesSink::Bool(std::string_view key, bool value) {
    Key(key);
    Raw(value ? "true" : "false");
}

// The same key carries a string for a base and a number for a unit, so a reader has to accept both
// types.
void JsonLinesSink::Target(BattleTarget target) {
    switch (target.kind) {
        case BattleTarget::Kind::BaseAlliance:
            return String("target", "BASEALLIANCE");
        case BattleTarget::Kind::BaseEnemy:
            return String("target", "BASEENEMY");
        case BattleTarget::Kind::Unit:
            return Integer("target", target.unitId);
    }
}

void JsonLinesSink::OnState(eBattleState state) {
    Begin("state");
    String("state", EnumName(state));
    End();
}

void JsonLinesSink::OnSpawn(const Unit& unit) {
    const engine::Vec3 position = unit.Position();
    Begin("spawn");
    Integer("id", unit.spawnId);
    String("team", EnumName(unit.unitTeam));
    String("unit", EnumName(unit.unitName));
    Bool("boss", unit.isEnemyBoss);
    Float("x", position.x);
    Float("y", position.y);
    // A unit without a sorting group gets an empty string, which keeps the field present in each
    // spawn line.
    String("layer",
           unit.sortGroup ? std::string_view(unit.sortGroup->SortingLayerName()) : std::string_view());
    Integer("hp", unit.iHp);
    Integer("atk", unit.atk);
    End();
}

void JsonLinesSink::OnUnitState(int id, eUnitState state) {
    Begin("unitState");
    Integer("id", id);
    String("state", EnumName(state));
    End();
}

void JsonLinesSink::OnDamage(BattleTarget target, int amount, int hp) {
    Begin("damage");
    Target(target);
    Integer("amount", amount);
    Integer("hp", hp);
    End();
}

void JsonLinesSink::OnHeal(BattleTarget target, int amount, int hp) {
    Begin("heal");
    Target(target);
    Integer("amount", amount);
    Integer("hp", hp);
    End();
}

void JsonLinesSink::OnDeath(int id) {
    Begin("death");
    Integer("id", id);
    End();
}

void JsonLinesSink::OnRemove(int id) {
    Begin("remove");
    Integer("id", id);
    End();
}

void JsonLinesSink::OnEffect(eEffect effect, engine::Vec3 position) {
    Begin("effect");
    String("effect", EnumName(effect));
    Float("x", position.x);
    Float("y", position.y);
    End();
}

void JsonLinesSink::OnSound(eSound sound) {
    Begin("sound");
    String("sound", EnumName(sound));
    End();
}

void JsonLinesSink::OnEnergy(int energy, int max) {
    Begin("energy");
    Integer("energy", energy);
    Integer("max", max);
    End();
}

void JsonLinesSink::OnInput(std::string_view action, int slot, bool ok) {
    Begin("input");
    String("do", action);
    Integer("slot", slot);
    Bool("ok", ok);
    End();
}

void JsonLinesSink::OnBoss(int index, eUnitName unit) {
    Begin("boss");
    Integer("index", index);
    String("unit", EnumName(unit));
    End();
}

// The text passes through String, so a line break inside it becomes an escape and the record stays
// on one line.
void JsonLinesSink::OnToast(std::string_view text) {
    Begin("toast");
    String("text", text);
    End();
}

void JsonLinesSink::OnResult(eBattleState state, float remainTime, float elapsed, int score) {
    Begin("result");
    String("state", EnumName(state));
    Float("remainTime", remainTime);
    Float("elapsed", elapsed);
    Integer("score", score);
    End();
}

void JsonLinesSink::OnEnd(eBattleState state, int stars, std::int64_t coins, std::int64_t jewels) {
    Begin("end");
    String("state", EnumName(state));
    Integer("frames", static_cast<std::int64_t>(engine::FrameClock::Instance().FrameCount()));
    Integer("stars", stars);
    Integer("coins", coins);
    Integer("jewels", jewels);
    End();
}
