#pragma once
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One font file (a face of it, for collections such as Noto Sans CJK) in a fallback chain.
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
    // The file is a bold face; otherwise bold text is emboldened by the renderer.
    bool bold = false;
};

// The fonts texts are drawn with, found through fontconfig, and the fallback chain of the game's
// language: each character is drawn with the first font of the chain that has it, so a Korean text that
// quotes an English name, or the language menu listing every language in its own script, shows every
// glyph. The chain starts with the language's own font (Noto Sans CJK with the right regional forms for
// ko / ja / zh_cn / zh_tw, Noto Sans Thai for th, Noto Sans for the rest), then Noto Sans, DejaVu Sans,
// Noto Sans Thai and Noto Sans CJK, then what fontconfig sorts best for the language. Fonts are opened
// per pixel size on first use and kept, the least recently used closed beyond kMaxOpenFonts.
class FontLibrary {
  public:
    static constexpr std::size_t kMaxOpenFonts = 48;

    // Starts SDL_ttf if nobody has; the language is "en" until set.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // A language code as the game names languages ("en", "ko", "zh_tw", "pt_br"; case and '-' or '_'
    // do not matter).
    void SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }

    const std::vector<FontFace>& Chain(bool bold);
    // The position in Chain(bold) of the first font that has the character; -1 when none has it.
    int FaceFor(char32_t codepoint, bool bold);
    // The chain's font at a pixel size, emboldened when bold is asked of a face that is not bold;
    // nullptr when the file cannot be opened.
    TTF_Font* Font(int face, int pixelSize, bool bold);
    // Characters of the UTF-8 text that no font of the chain has; spaces and control characters are
    // not counted.
    std::size_t CountMissing(std::string_view utf8, bool bold = false);

    // The chain for a language, looked up in fontconfig.
    static std::vector<FontFace> FindChain(std::string_view language, bool bold);
    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view utf8);
    static void AppendUtf8(std::string& out, char32_t codepoint);
    // Characters that need no glyph: spaces, line breaks and other controls.
    static bool IsBlank(char32_t codepoint);

  private:
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    struct Chained {
        std::vector<FontFace> faces;
        bool loaded = false;
        // A font of each face at one size, for asking which characters it has.
        std::vector<TTF_Font*> probes;
        std::unordered_map<char32_t, int> lookup;
    };

    Chained& ChainState(bool bold);
    void CloseAll();

    std::string language_ = "en";
    Chained regular_;
    Chained boldChain_;
    std::unordered_map<std::uint64_t, OpenFont> open_;
    std::uint64_t useClock_ = 0;
    bool ownsTtf_ = false;
};

}  // namespace engine
