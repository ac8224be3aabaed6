// The map pictures of the data set: each default map drawn from its hex grid as a campaign map, cut in tiles.
#pragma once

#include <cstdint>
#include <vector>

struct BuildContext;
struct GameMap;

constexpr int kMapTileWidth = 640;
constexpr int kMapTileHeight = 480;

struct MapPicture {
    int x0 = 0, y0 = 0;  // map-image pixel of the first one
    int width = 0, height = 0;
    std::vector<uint8_t> px;
};

// Tiles across and down for a map of this many hexes: the fewest, two at least, whose picture holds it.
void MapTileCounts(int hexWidth, int hexHeight, int* across, int* down);
// The hex size the game takes from a picture of so many tiles (the hex of its last pixel plus one).
void MapSizeOfPicture(int across, int down, int* hexWidth, int* hexHeight);
// The whole picture as its tiles, row by row.
std::vector<MapPicture> DrawMapTiles(const GameMap& map);
// "map%i%i%i.shp" of a map number, tile column and row; out holds 32 bytes.
void MakeMapTileName(int mapNumber, int column, int row, char* out);
// A tile as a one-frame shape file.
std::vector<uint8_t> MakeMapTileFile(const MapPicture& tile);
// The blown-bridge sheet of a map: frame i is bridge i of its table broken, cut from the picture around it.
std::vector<uint8_t> MakeBlownBridgeSheet(const GameMap& map);
// The tiles of every default map into the map folder of the game folder.
bool WriteMapTiles(const BuildContext& context);
