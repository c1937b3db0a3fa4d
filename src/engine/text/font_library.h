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

    // An open font of a face at a pixel size (cached). Throws when it cannot be opened.
    TTF_Font* Font(int face, int pixelSize);
    const Paths& paths() const { return paths_; }

private:
    Paths paths_;
    std::map<std::pair<int, int>, TTF_Font*> open_;
};

}  // namespace engine
