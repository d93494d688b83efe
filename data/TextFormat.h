#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// Fills "{0}"-style placeholders of a display text: "{index}", "{index:format}" with a format of
// NumberFormat ("{1:#,0}", "{0:D2}", "{0:#,#.##}"), and "{index,width}" / "{index,-width}" to pad to a
// width (right- and left-aligned). "{{" and "}}" stand for single braces.
//
// Texts come from translators, so nothing they write may stop the game: a placeholder whose index has
// no argument, or that is not well formed, stays in the result as written (so the mistake shows on screen
// and in the debug log) instead of failing. Text arguments ignore any number format.
class TextFormat {
  public:
    // One argument. It may refer to the caller's text: it is used only during the call.
    class Arg {
      public:
        Arg(std::string_view text) : m_Kind(Kind::Text), m_sText(text) {}
        Arg(const std::string& text) : m_Kind(Kind::Text), m_sText(text) {}
        Arg(const char* text) : m_Kind(Kind::Text), m_sText(text) {}
        Arg(bool value) : m_Kind(Kind::Text), m_sText(value ? "True" : "False") {}
        template <std::signed_integral I>
        Arg(I value) : m_Kind(Kind::Signed), m_nSigned(value) {}
        template <std::unsigned_integral U>
        requires(!std::same_as<U, bool>) Arg(U value) : m_Kind(Kind::Unsigned), m_nUnsigned(value) {}
        Arg(float value) : m_Kind(Kind::Float), m_fFloat(value) {}
        Arg(double value) : m_Kind(Kind::Double), m_dDouble(value) {}

        // The argument as text under a NumberFormat format ("" for the general form).
        std::string Render(std::string_view format) const;

      private:
        enum class Kind { Text, Signed, Unsigned, Float, Double };
        Kind m_Kind;
        std::string_view m_sText;
        std::int64_t m_nSigned = 0;
        std::uint64_t m_nUnsigned = 0;
        float m_fFloat = 0.0f;
        double m_dDouble = 0.0;
    };

    TextFormat() = delete;

    static std::string Format(std::string_view format, std::span<const Arg> args);
    static std::string Format(std::string_view format, std::initializer_list<Arg> args) {
        return Format(format, std::span<const Arg>(args.begin(), args.size()));
    }

    // The highest placeholder index the text uses, or -1 for none; with `malformed` set when a brace does
    // not open or close a well-formed placeholder. Used to check language files.
    static int HighestPlaceholder(std::string_view format, bool* malformed = nullptr);
    // Whether the text holds a placeholder with this index.
    static bool UsesPlaceholder(std::string_view format, int index);
};
