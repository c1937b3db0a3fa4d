#pragma once
// Font faces of the game. One Noto Sans CJK collection gives every language
// (its Japanese face for ja and for Latin and other languages, the Korean,
// Simplified and Traditional Chinese faces for ko, zh-Hans and zh-Hant);
// DejaVu Sans supplies symbols the CJK faces lack.
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    struct Paths {
        std::string cjk;       // NotoSansCJK-Regular.ttc
        std::string fallback;  // DejaVuSans.ttf
    };
    // Looks in the Debian locations (and $BLOCKRUN_FONT_DIR first when set).
    // Throws std::runtime_error naming the package to install when a file is missing.
    static Paths FindFonts();
    // The first of `dirs` holding `file`; throws naming `package` when none does.
    static std::string FindFontFile(const std::string& file, const std::vector<std::string>& dirs,
                                    const std::string& package);

    explicit FontLibrary(const Paths& paths = FindFonts());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Face of the collection for a language tag.
    static int FaceIndexFor(const std::string& language);
    // The id used for the fallback face in caches.
    static constexpr int kFallbackFace = 100;

    // The face's open font, set to a pixel size. The font is shared by every size of its face,
    // so use it before asking for the same face at another size. Throws when it cannot be
    // opened or sized.
    TTF_Font* Font(int face, int pixelSize);
    const Paths& paths() const { return paths_; }

private:
    Paths paths_;
    struct OpenFace {
        TTF_Font* font;
        int size;
    };
    std::map<int, OpenFace> open_;
};

}  // namespace engine
