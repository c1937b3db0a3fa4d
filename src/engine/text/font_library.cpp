#include "engine/text/font_library.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

}  // namespace

std::string FontLibrary::FindFontFile(const std::string& file, const std::vector<std::string>& dirs,
                                      const std::string& package) {
    std::string tried;
    if (const char* env = std::getenv("BLOCKRUN_FONT_DIR"); env && *env) {
        std::filesystem::path p = std::filesystem::path(env) / file;
        if (std::filesystem::is_regular_file(p)) return p.string();
        tried += p.string() + " ";
    }
    for (const std::string& d : dirs) {
        std::filesystem::path p = std::filesystem::path(d) / file;
        if (std::filesystem::is_regular_file(p)) return p.string();
        tried += p.string() + " ";
    }
    throw std::runtime_error("font " + file + " not found (looked at " + tried + "); install the Debian package " +
                             package);
}

namespace {

void InitTtf() {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

}  // namespace

FontLibrary::Paths FontLibrary::FindFonts() {
    Paths p;
    p.cjk = FindFontFile("NotoSansCJK-Regular.ttc",
                 {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto-cjk", "/usr/share/fonts/google-noto-cjk"},
                 "fonts-noto-cjk");
    p.fallback = FindFontFile("DejaVuSans.ttf", {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu"},
                      "fonts-dejavu-core");
    return p;
}

FontLibrary::FontLibrary(const Paths& paths) : paths_(paths) {
    InitTtf();
    // Open one face now so that a broken file fails here, with its name.
    Font(0, 16);
    Font(kFallbackFace, 16);
}

FontLibrary::~FontLibrary() {
    for (auto& [face, open] : open_) TTF_CloseFont(open.font);
    // TTF_Quit is left to process exit: other libraries may share SDL_ttf.
}

int FontLibrary::FaceIndexFor(const std::string& lang) {
    if (lang == "ja") return 0;
    if (lang == "ko") return 1;
    if (lang == "zh-Hans" || lang == "zh" || lang == "zh-CN") return 2;
    if (lang == "zh-Hant" || lang == "zh-TW" || lang == "zh-HK") return 3;
    return 0;  // Latin and everything else: the Japanese face carries them
}

TTF_Font* FontLibrary::Font(int face, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    // One open font per face, set to the size asked for: each open font holds its own copy of
    // the face's tables, and a screen uses many sizes.
    auto it = open_.find(face);
    if (it == open_.end()) {
        TTF_Font* f = face == kFallbackFace ? TTF_OpenFont(paths_.fallback.c_str(), pixelSize)
                                            : TTF_OpenFontIndex(paths_.cjk.c_str(), pixelSize, face);
        if (!f)
            throw std::runtime_error("cannot open font " + (face == kFallbackFace ? paths_.fallback : paths_.cjk) +
                                     ": " + TTF_GetError());
        it = open_.emplace(face, OpenFace{f, pixelSize}).first;
    } else if (it->second.size != pixelSize) {
        if (TTF_SetFontSize(it->second.font, pixelSize) != 0)
            throw std::runtime_error("cannot size font " + (face == kFallbackFace ? paths_.fallback : paths_.cjk) +
                                     " to " + std::to_string(pixelSize) + ": " + TTF_GetError());
        it->second.size = pixelSize;
    }
    return it->second.font;
}

}  // namespace engine
