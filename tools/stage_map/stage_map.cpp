// stage_map: lays out one stage of an area and writes its cell map.
//
//   stage_map --area 4 --stage 2 --seed 12345 [--boss] [--png map.png] [--dump map.txt]
//             [--master-dir assets/Database/master_src]
//
// The area record and its enemy rows come from the master tables (JSON sources), the deck
// from Prefabs/Stages/<asset_name>. The dump goes to standard output when no --dump is
// given; its hash is printed on standard error. A seed of 0 means "no seed" (clock-seeded,
// so every run differs). Exit status 0 on success, 1 on bad input or a layout error.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "datastore/db_model.h"
#include "models/area_stage_model.h"
#include "models/enemy_model.h"
#include "stage/stage_block_deck.h"
#include "stage/stage_cell_plan.h"
#include "stage/stage_error.h"
#include "stage/stage_layout_run.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so the text comes back byte for byte with no newline translation. A file that
// can't be opened throws, which main turns into exit status 1; an empty file just gives an empty
// string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Flat colours of the map picture, one square of `scale` pixels per cell.
void CellColour(const StageCellPlan& plan, int x, int y, Uint8 rgb[3]) {
    // Writes all three channels at once. The switch has no default, so a kind without a case
    // leaves rgb as the caller set it, which in WritePng is black.
    auto set = [&](Uint8 r, Uint8 g, Uint8 b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
    switch (plan.kind(x, y)) {
        case StageCellPlan::Kind::Unused: set(0x23, 0x2a, 0x3a); break;
        case StageCellPlan::Kind::Wall: set(0x8a, 0x5a, 0x3c); break;
        case StageCellPlan::Kind::Open: set(0xcf, 0xe8, 0xf5); break;
        case StageCellPlan::Kind::Link: set(0xf2, 0xc1, 0x4e); break;
        case StageCellPlan::Kind::Enter: set(0x4c, 0xb8, 0x5a); break;
        case StageCellPlan::Kind::Exit: set(0xe0, 0x4f, 0x4f); break;
    }
}

// Paints each cell as a scale by scale square and returns false if the surface can't be created or
// the file can't be saved. The picture is square with its side taken from Cols, so the loops stay
// inside the surface only while Rows is no larger than Cols.
bool WritePng(const StageCellPlan& plan, const std::string& path, int scale) {
    const int size = StageCellPlan::Cols * scale;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return false;
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < StageCellPlan::Rows; ++y) {
        for (int x = 0; x < StageCellPlan::Cols; ++x) {
            Uint8 rgb[3] = {0, 0, 0};
            CellColour(plan, x, y, rgb);
            for (int py = 0; py < scale; ++py) {
                // The floor strip fills the bottom quarter of the cell, at least one pixel row:
                // scale 16 gives rows 12 to 15, scale 4 gives row 3. At scale 1 the strip is the
                // whole cell and hides its kind colour.
                const bool floorLine = plan.floorBelow(x, y) && py >= scale - std::max(1, scale / 4);
                for (int px = 0; px < scale; ++px) {
                    // Rows step by pitch, not by width * 3, because SDL may pad each row. Columns
                    // step by 3 bytes for RGB24: at scale 4, x = 2 and px = 1 give byte 27 of the
                    // row.
                    Uint8* p = pixels + (y * scale + py) * surface->pitch + (x * scale + px) * 3;
                    if (floorLine) {
                        p[0] = 0x5b, p[1] = 0x8c, p[2] = 0x32;
                    } else {
                        p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2];
                    }
                }
            }
        }
    }
    // The result is kept so that the surface is freed on success and failure alike.
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"stage_map: lays out one stage and writes its cell map (PNG and text dump)."};
    int areaId = 1;
    int stageNo = 1;
    bool boss = false;
    int32_t seed = 1;
    std::string pngPath;
    std::string dumpPath;
    int scale = 4;
    // Set before parsing, since CLI11 leaves the variable alone when the option is absent.
    std::string masterDir = (fs::path(BLOCKRUN_ASSETS_DIR) / "Database" / "master_src").string();
    app.add_option("--area", areaId, "area id")->required();
    app.add_option("--stage", stageNo, "stage number (1 and up)")->check(CLI::PositiveNumber);
    app.add_flag("--boss", boss, "lay out the area's boss stage");
    app.add_option("--seed", seed, "stage seed, any 32-bit value; 0 means clock-seeded")->allow_extra_args(false);
    app.add_option("--png", pngPath, "write the cell map picture here");
    app.add_option("--dump", dumpPath, "write the text dump here (default: standard output)");
    app.add_option("--scale", scale, "pixels per cell in the picture")->check(CLI::Range(1, 16));
    app.add_option("--master-dir", masterDir, "folder of the master table sources");
    // On --help or a parse error this macro returns from main at once with CLI11's own exit code,
    // so the catch block below has no part in it.
    CLI11_PARSE(app, argc, argv);

    try {
        DBModel& db = DBModel::Instance();
        // Both tables are imported before the lookups that follow.
        db.dbMAreaCache().ImportText(ReadFile(fs::path(masterDir) / "dbm_area.json"));
        db.dbMAreaEnemyCache().ImportText(ReadFile(fs::path(masterDir) / "dbm_area_enemy.json"));
        const std::optional<DBMArea> area = AreaStageModel::Instance().GetMasterArea(areaId);
        if (!area) throw std::runtime_error("no area " + std::to_string(areaId));
        // The name is tested for presence before it is dereferenced here, and the deck path and
        // the dump below rely on both tests.
        if (!area->asset_name || area->asset_name->empty())
            throw std::runtime_error("area " + std::to_string(areaId) + " names no deck");

        StageLayoutRequest request;
        request.area = *area;
        // A lookup without a result becomes an empty list, so the layout still runs, unlike a
        // missing area, which stops the tool.
        request.areaEnemies = EnemyModel::Instance().GetMasterAreaEnemies(areaId).value_or(std::vector<DBMAreaEnemy>{});
        request.stageNo = stageNo;
        request.isBossStage = boss;
        // The seed travels in the request; the XORandom below is constructed without it.
        request.seed = seed;

        const std::string deckPath = "Prefabs/Stages/" + *area->asset_name;
        const StageBlockDeck deck = StageBlockDeck::Load(deckPath);
        XORandom random;
        const auto layout = StageLayoutRun::Run(random, deck, request);
        const std::string dump = StageLayoutRun::Dump(*layout, request, *area->asset_name);

        if (dumpPath.empty()) {
            std::cout << dump;
        } else {
            std::ofstream out(dumpPath, std::ios::binary);
            out << dump;
            // One test covers a failed open too, because writing to an unopened stream leaves it
            // in a failed state.
            if (!out) throw std::runtime_error("cannot write " + dumpPath);
        }
        // Runs after the dump is written, so a picture failure leaves the dump in place but skips
        // the hash line.
        if (!pngPath.empty() && !WritePng(StageCellPlan::FromBlocks(layout->blocks()), pngPath, scale))
            throw std::runtime_error("cannot write " + pngPath + ": " + IMG_GetError());
        // Goes to standard error so that a dump sent to standard output stays free of other text.
        std::cerr << "hash " << StageLayoutRun::Hash(dump) << "\n";
        return 0;
    } catch (const std::exception& ex) {
        std::cerr << "stage_map: " << ex.what() << "\n";
        return 1;
    }
}
