#pragma once
#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "data/Enums.h"

// Fills "{0}"-style placeholders, as the game's resource paths, timer texts and localised texts are
// written: "{N}" is argument N; "{N:Dk}" an integer with at least k digits (zeros after the sign);
// "{N:Fk}" a number with k decimals; "{{" and "}}" are single braces. A placeholder that cannot be
// filled (no such argument, unknown format, unbalanced brace) is kept as written and noted in the debug
// log, so a faulty text shows up on screen instead of stopping the game. (The localised texts' own
// formatter, with number formats, is data/TextFormat.h; the two must keep distinct names, as both end up
// in one program.)
class StringFormat {
  public:
    class Arg {
      public:
        Arg(std::string_view text) : text_(text) {}  // NOLINT: arguments convert implicitly
        Arg(const char* text) : text_(text ? text : "") {}
        Arg(const std::string& text) : text_(text) {}
        template <std::integral T>
        requires(!std::same_as<T, bool>) Arg(T value)
            : kind_(Kind::Integer),
              integer_(static_cast<long long>(value)),
              number_(static_cast<double>(value)) {
            text_ = std::to_string(integer_);
        }
        Arg(bool value) : text_(value ? "True" : "False") {}
        Arg(float value);
        Arg(double value);
        // Enumeration values print as their declared names.
        template <GameEnum E>
        Arg(E value) : Arg(EnumName(value).empty() ? Arg(EnumToInt(value)) : Arg(EnumName(value))) {}

      private:
        friend class StringFormat;
        enum class Kind { Text, Integer, Number };

        Kind kind_ = Kind::Text;
        long long integer_ = 0;
        double number_ = 0.0;
        std::string text_;
    };

    static std::string Format(std::string_view format, std::initializer_list<Arg> args);
    static void AppendFormat(std::string& out, std::string_view format, std::span<const Arg> args);
};
