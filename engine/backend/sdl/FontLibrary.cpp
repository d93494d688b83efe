/*
 * Builds, for the current language, one ordered list of font faces for regular text and one for
 * bold, and answers which face has a character and which opened font draws it. ChainState makes
 * each list on first request, and both FaceFor and Font go through it, so a face number from one
 * fits the other while the bold flag and the language stay the same. Small probe fonts answer the
 * character questions; fonts for drawing sit in a separate, bounded cache. A language change drops
 * all of this, and the next request rebuilds it.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The pixel size of the fonts used only to ask which characters a face has.
constexpr int kProbeSize = 16;
// Fonts fontconfig adds after the named ones, for characters none of those has.
constexpr int kSortedExtras = 6;

// Brings "zh-TW" and "ZH_tw" both to "zh_tw", the form that the language comparisons below rely
// on. tolower is undefined for negative values, hence the cast to unsigned char.
std::string Normalise(std::string_view code) {
    std::string out;
    for (char c : code)
        out += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The fontconfig language tag and the regional Noto Sans CJK family of a language.
struct CjkForm {
    const char* tag;
    const char* family;
};

// Expects a normalised code. The result points to a static, so it never has to be freed; null
// means the language has no CJK form of its own. Plain "zh" counts as simplified, and "zh_hk"
// shares the entry of "zh_tw".
const CjkForm* CjkFormOf(const std::string& language) {
    static const CjkForm ko{"ko", "Noto Sans CJK KR"}, ja{"ja", "Noto Sans CJK JP"},
        sc{"zh-cn", "Noto Sans CJK SC"}, tc{"zh-tw", "Noto Sans CJK TC"};
    if (language == "ko") return &ko;
    if (language == "ja") return &ja;
    if (language == "zh_cn" || language == "zh") return &sc;
    if (language == "zh_tw" || language == "zh_hk") return &tc;
    return nullptr;
}

// CJK languages take their tag from the table, so "zh_hk" gives "zh-tw"; other codes only swap the
// separator, as "pt_br" to "pt-br".
std::string LangTag(const std::string& language) {
    if (const CjkForm* cjk = CjkFormOf(language)) return cjk->tag;
    std::string tag = language;
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

bool SameFamily(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Only the file is required: without one the face is left untouched and the answer is false, while
// a missing index, family or weight falls back to a default. The strings belong to the pattern, so
// they are copied into the face, which outlives it.
bool FaceOf(FcPattern* pattern, FontFace& face) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    face.file = reinterpret_cast<const char*>(file);
    int index = 0;
    face.index = FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    FcChar8* family = nullptr;
    face.family = FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family
                      ? reinterpret_cast<const char*>(family)
                      : "";
    int weight = FC_WEIGHT_REGULAR;
    // Weights between regular and bold count as not bold, so Font still emboldens such a face for
    // bold text.
    face.bold =
        FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_BOLD;
    return true;
}

// The caller owns the pattern and must destroy it. Both substitutions have to run before matching
// or sorting, since fontconfig expects a pattern with the user's rules and the defaults filled in.
FcPattern* Pattern(const char* family, const std::string& tag, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (!tag.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(tag.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// File and index are compared together because one collection file holds several faces. A face met
// again keeps its earlier, preferred place.
void AddFace(std::vector<FontFace>& chain, const FontFace& face) {
    for (const FontFace& f : chain)
        if (f.file == face.file && f.index == face.index) return;
    chain.push_back(face);
}

}  // namespace

FontLibrary::FontLibrary() {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) Log::Error(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
        ownsTtf_ = true;
    }
}

FontLibrary::~FontLibrary() {
    // The fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    CloseAll();
    if (ownsTtf_) TTF_Quit();
}

// Resetting a chain also clears its loaded flag, which makes ChainState search again. Pointers
// handed out earlier by Font are dead after this.
void FontLibrary::CloseAll() {
    for (auto& [key, open] : open_)
        if (open.font) TTF_CloseFont(open.font);
    open_.clear();
    for (Chained* chain : {&regular_, &boldChain_}) {
        for (TTF_Font* probe : chain->probes)
            if (probe) TTF_CloseFont(probe);
        *chain = Chained{};
    }
}

void FontLibrary::SetLanguage(std::string_view code) {
    std::string language = Normalise(code);
    if (language.empty()) language = "en";
    // Comparing the normalised code keeps the fonts open when the same language is set again in
    // another spelling. On a real change they must go, because the cache keys hold face numbers of
    // the old chain and no language.
    if (language == language_) return;
    CloseAll();
    language_ = std::move(language);
}

std::vector<FontFace> FontLibrary::FindChain(std::string_view languageCode, bool bold) {
    std::string language = Normalise(languageCode);
    // The order is the order of preference. For "ko" it is Noto Sans CJK KR, Noto Sans, DejaVu
    // Sans, Noto Sans Thai and CJK KR again; AddFace drops the repeat.
    std::vector<const char*> families;
    const CjkForm* cjk = CjkFormOf(language);
    if (cjk) families.push_back(cjk->family);
    if (language == "th") families.push_back("Noto Sans Thai");
    for (const char* family : {"Noto Sans", "DejaVu Sans", "Noto Sans Thai"}) families.push_back(family);
    // Chinese characters in a text of another language (the language menu) take the Japanese forms.
    families.push_back(cjk ? cjk->family : "Noto Sans CJK JP");

    std::vector<FontFace> chain;
    if (!FcInit()) {
        Log::Error("fonts: fontconfig cannot start");
        return chain;
    }
    const std::string tag = LangTag(language);
    for (const char* family : families) {
        FcPattern* pattern = Pattern(family, tag, bold);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FontFace face;
        // fontconfig always answers with something; only the family asked for belongs at this place.
        if (match && FaceOf(match, face) && SameFamily(face.family, family)) AddFace(chain, face);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    // Whatever else the system has for the language, best first, each adding characters.
    FcPattern* pattern = Pattern("sans-serif", tag, bold);
    FcResult result = FcResultNoMatch;
    // FcTrue trims fonts that bring no characters beyond those sorted before them.
    if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
        int added = 0;
        for (int i = 0; i < sorted->nfont && added < kSortedExtras; ++i) {
            // The sorted fonts belong to the set; preparing one makes a new pattern, which has to
            // be destroyed separately.
            FcPattern* prepared = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
            FontFace face;
            if (prepared && FaceOf(prepared, face)) {
                std::size_t before = chain.size();
                AddFace(chain, face);
                // Only a face that made the chain longer counts, so those already found by name do
                // not use up the extra places.
                if (chain.size() > before) ++added;
            }
            if (prepared) FcPatternDestroy(prepared);
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    if (chain.empty()) Log::Error("fonts: fontconfig found no font for language " + language);
    return chain;
}

FontLibrary::Chained& FontLibrary::ChainState(bool bold) {
    Chained& chain = bold ? boldChain_ : regular_;
    if (!chain.loaded) {
        chain.faces = FindChain(language_, bold);
        chain.probes.assign(chain.faces.size(), nullptr);
        for (std::size_t i = 0; i < chain.faces.size(); ++i) {
            // A face that cannot be opened keeps a null probe, so position i means the same face
            // in both vectors.
            chain.probes[i] =
                TTF_OpenFontIndex(chain.faces[i].file.c_str(), kProbeSize, chain.faces[i].index);
            if (!chain.probes[i])
                Log::Warning("fonts: cannot open " + chain.faces[i].file + ": " + TTF_GetError());
        }
        // Set even when the search found nothing, so a failed search is not repeated for each
        // character.
        chain.loaded = true;
        std::string names;
        for (const FontFace& f : chain.faces) names += (names.empty() ? "" : ", ") + f.family;
        Log::Debug("fonts (" + language_ + (bold ? ", bold" : "") + "): " + names);
    }
    return chain;
}

const std::vector<FontFace>& FontLibrary::Chain(bool bold) {
    return ChainState(bold).faces;
}

int FontLibrary::FaceFor(char32_t codepoint, bool bold) {
    Chained& chain = ChainState(bold);
    if (auto it = chain.lookup.find(codepoint); it != chain.lookup.end()) return it->second;
    int found = -1;
    for (std::size_t i = 0; i < chain.probes.size(); ++i) {
        if (chain.probes[i] && TTF_GlyphIsProvided32(chain.probes[i], static_cast<Uint32>(codepoint))) {
            found = static_cast<int>(i);
            break;
        }
    }
    // A miss is stored as -1 too, so the probes are searched once per character until the chain is
    // reset.
    chain.lookup.emplace(codepoint, found);
    return found;
}

TTF_Font* FontLibrary::Font(int face, int pixelSize, bool bold) {
    Chained& chain = ChainState(bold);
    // FaceFor's -1 may be passed straight in and gives nullptr.
    if (face < 0 || static_cast<std::size_t>(face) >= chain.faces.size()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Bold sits in bit 62, the face starts at bit 32 and the size fills the low bits: regular face
    // 2 at 24 pixels gives 2 * 2^32 + 24 = 8589934616. The clamp above keeps the size clear of the
    // face bits.
    const std::uint64_t key = (static_cast<std::uint64_t>(bold) << 62) |
                              (static_cast<std::uint64_t>(face) << 32) |
                              static_cast<std::uint64_t>(pixelSize);
    // Counts requests rather than time, so no two requests share a value and the oldest font is
    // always a clear choice.
    ++useClock_;
    if (auto it = open_.find(key); it != open_.end()) {
        it->second.lastUse = useClock_;
        return it->second.font;
    }
    // Makes room before opening, so the cache never exceeds its limit. The scan is linear but
    // covers few entries, and a pointer given out for the evicted font is no longer valid.
    if (open_.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(open_.begin(), open_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
    }
    const FontFace& f = chain.faces[static_cast<std::size_t>(face)];
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Warning("fonts: cannot open " + f.file + ": " + TTF_GetError());
    } else {
        // A face that is already bold is left alone, or it would be thickened twice.
        if (bold && !f.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null, so the file is not tried and logged again on every request.
    open_[key] = OpenFont{font, useClock_};
    return font;
}

// A character that occurs several times is counted each time it occurs.
std::size_t FontLibrary::CountMissing(std::string_view utf8, bool bold) {
    std::size_t missing = 0;
    for (char32_t cp : DecodeUtf8(utf8))
        if (!IsBlank(cp) && FaceFor(cp, bold) < 0) ++missing;
    return missing;
}

bool FontLibrary::IsBlank(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || cp == ' ' || cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200F) ||
           cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x3000 || cp == 0xFEFF;
}

// Each byte yields at most one character, so the reserved size is enough. For E2 82 AC the lead
// byte gives 2 and two more bytes to read; shifting in six bits from each gives 0x82, then 0x20AC.
std::u32string FontLibrary::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) {
                extra = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 0xE) {
                extra = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 0x1E) {
                extra = 3;
                cp = c & 0x07;
            } else {
                // Marks a byte that cannot start a character: a stray continuation byte, or F8 and
                // above.
                extra = 99;
            }
        }
        // A sequence cut off by the end of the text fails here, before any byte past the end is
        // read.
        bool ok = extra != 99 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc >> 6) == 0x2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the one bad byte, so what follows is decoded afresh: C3 41 gives U+FFFD
            // and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The reverse of DecodeUtf8: the value's size picks one to four bytes, each after the first
// carrying six bits. U+20AC falls below 0x10000 and becomes E2 82 AC.
void FontLibrary::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
