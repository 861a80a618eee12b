/*
 * Bakes triangles into a tiled Detour mesh and answers nearest-point, path, ray and slide queries
 * on it. Bake checks its input, runs the Recast steps for each tile on several threads, then joins
 * the finished tiles into one mesh on the calling thread. Queries fetch that mesh through Mesh(),
 * which first runs a scene bake that is still due, so a query can take as long as a bake. Bake
 * starts by clearing the old mesh and stores the new one only when everything has succeeded, so a
 * refused bake leaves none.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// Node pool of the query. A search that runs out of nodes ends in a partial path, which
// CalculatePath rejects.
constexpr int MAX_SEARCH_NODES = 4096;
// A longer path is cut off at its far end, so its last polygon is not the goal and CalculatePath
// returns nothing.
constexpr int MAX_PATH_POLYS = 1024;
constexpr int MAX_CORNERS = 512;
constexpr int MAX_SLIDE_POLYS = 16;
// Set on polygons in BuildTile and required by the query filter in Bake; a polygon without it
// cannot be entered.
constexpr unsigned short WALKABLE_FLAG = 1;
// Tiles are baked side by side on worker threads; this many cells along each side.
constexpr int TILE_CELLS = 128;
// Of the 32 bits naming a polygon, the bits shared by tile and polygon index (Detour keeps the rest).
constexpr int POLY_REF_BITS = 22;
// Larger grids than this would take seconds to bake; such maps want coarser cells.
constexpr long long MAX_GRID_CELLS = 16LL * 1024 * 1024;

using Float3 = std::array<float, 3>;

// Both sides keep y as the height, so the components are copied in order.
Float3 ToDetour(const Vec3& v) {
  return {v.x, v.y, v.z};
}
Vec3 FromDetour(const float* v) {
  return {v[0], v[1], v[2]};
}

// Takes the library's free function as a template argument, so the owning pointer carries no extra
// state and every early return in a bake step releases its buffers.
template <auto Free>
struct Freer {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};

// Keeps the errors of a bake for the world's log (tiles are baked on worker threads).
class BakeContext : public rcContext {
 public:
  // Each worker has its own context, so errors can grow during a bake without a lock.
  BakeContext() : rcContext(true) {}

  std::vector<std::string> errors;

 protected:
  // Warnings and progress messages are dropped; only errors make a bake fail.
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR) errors.emplace_back(message, length);
  }
};

// Returns false so that a caller can log and leave in one statement.
bool Refuse(const std::string& why) {
  Log::Error("navigation: bake refused: " + why);
  return false;
}

// Must pass before BakeInput is built, which indexes vertices without checks of its own.
bool CheckInput(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                const NavMeshSettings& s) {
  if (triangles.empty() || triangles.size() % 3 != 0) return Refuse("triangle indices must come in threes");
  for (int index : triangles) {
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
      return Refuse("triangle index " + std::to_string(index) + " out of range");
    }
  }
  for (const Vec3& v : vertices) {
    // One NaN or infinite coordinate would spoil the bounds and the grid size derived from them.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return Refuse("vertex not finite");
  }
  // Written as a negated list of conditions so that a NaN setting, for which every comparison is
  // false, is refused too.
  if (!(s.cellSize > 0 && s.cellHeight > 0 && s.agentRadius >= 0 && s.agentHeight > 0 &&
        s.agentMaxClimb >= 0 && s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) {
    return Refuse("bad settings");
  }
  return true;
}

// The geometry every tile is cut from.
struct BakeInput {
  // Flattens the vertices for Recast and sorts out walkable triangles once for all tiles. Workers
  // only read the result, so they share it without a lock.
  BakeInput(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, float maxSlope)
      : vertexCount(static_cast<int>(vertices.size())), triangles(triangles) {
    coords.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices) coords.insert(coords.end(), {v.x, v.y, v.z});
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    // rcMarkWalkableTriangles writes only the walkable entries, so the rest must already hold the
    // null area.
    areas.assign(triangleCount, RC_NULL_AREA);
    BakeContext context;
    // The slope test uses the triangle's normal, so winding matters: (0,0,0), (0,0,1), (1,0,0)
    // faces up and is walkable, while the reverse order faces down and is not.
    rcMarkWalkableTriangles(&context, maxSlope, coords.data(), vertexCount, triangles.data(), triangleCount,
                            areas.data());
    footprints.reserve(triangleCount);
    for (size_t t = 0; t < triangles.size(); t += 3) {
      const Vec3 &a = vertices[triangles[t]], &b = vertices[triangles[t + 1]],
                 &c = vertices[triangles[t + 2]];
      footprints.push_back({std::fmin(a.x, std::fmin(b.x, c.x)), std::fmax(a.x, std::fmax(b.x, c.x)),
                            std::fmin(a.z, std::fmin(b.z, c.z)), std::fmax(a.z, std::fmax(b.z, c.z))});
    }
  }

  std::vector<float> coords;
  int vertexCount;
  // A reference to the caller's list, which must outlive this object; Bake joins its workers
  // before either goes away.
  const std::vector<int>& triangles;
  std::vector<unsigned char> areas;              // per triangle: walkable or not
  std::vector<std::array<float, 4>> footprints;  // per triangle: min x, max x, min z, max z
};

// Turns world units into whole cells. Height and radius round up and climb rounds down, so the
// agent is never given too little room or too high a step: with cellHeight 0.2, height 1.9 becomes
// 10 cells and climb 0.5 becomes 2.
rcConfig MakeConfig(const NavMeshSettings& settings) {
  rcConfig config{};
  config.cs = settings.cellSize;
  config.ch = settings.cellHeight;
  config.walkableSlopeAngle = settings.agentMaxSlope;
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
  // Twelve world units expressed in cells, such as 24 for a cell size of 0.5.
  config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
  config.maxSimplificationError = 1.3f;
  // Region areas count cells, so their size in the world changes with cellSize.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  config.detailSampleDist = config.cs * 6.0f;
  config.detailSampleMaxError = config.ch;
  config.tileSize = TILE_CELLS;
  // The border lets erosion at a tile's edge see walls in the neighbouring tile. A radius of 2
  // cells gives a border of 5 and a grid of 128 + 10 = 138 cells a side.
  config.borderSize = config.walkableRadius + 3;
  config.width = config.height = TILE_CELLS + 2 * config.borderSize;
  return config;
}

// The Detour data of one tile; none where nothing is walkable.
struct TileData {
  std::unique_ptr<unsigned char, Freer<dtFree>> data;
  int size = 0;
};

// Bakes tile (tileX, tileZ) of the grid that starts at base.bmin. Runs on a worker thread.
TileData BuildTile(BakeContext& context, const rcConfig& base, const BakeInput& input, int tileX, int tileZ) {
  // A copy, because the workers share base. Only x and z bounds change; all tiles keep the same
  // height range.
  rcConfig config = base;
  const float tileWorld = TILE_CELLS * config.cs, border = config.borderSize * config.cs;
  const float tileMinX = base.bmin[0] + tileX * tileWorld, tileMinZ = base.bmin[2] + tileZ * tileWorld;
  // With cells of 0.5 and a border of 5, tile 1 starts 64 units from the origin and its grid
  // covers 61.5 to 130.5.
  config.bmin[0] = tileMinX - border;
  config.bmin[2] = tileMinZ - border;
  config.bmax[0] = tileMinX + tileWorld + border;
  config.bmax[2] = tileMinZ + tileWorld + border;

  // Only the triangles that reach into the tile (with its border).
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  for (size_t t = 0; t < input.footprints.size(); ++t) {
    const auto& [minX, maxX, minZ, maxZ] = input.footprints[t];
    if (maxX < config.bmin[0] || minX > config.bmax[0] || maxZ < config.bmin[2] || minZ > config.bmax[2])
      continue;
    // The indices still refer to the full vertex list, so vertices need no renumbering. areas
    // stays parallel to the triangles kept.
    triangles.insert(triangles.end(), input.triangles.begin() + t * 3, input.triangles.begin() + t * 3 + 3);
    areas.push_back(input.areas[t]);
  }
  // An empty tile is normal and logs no error.
  if (triangles.empty()) return {};
  const int triangleCount = static_cast<int>(triangles.size() / 3);

  std::unique_ptr<rcHeightfield, Freer<rcFreeHeightField>> solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                           config.ch) ||
      !rcRasterizeTriangles(&context, input.coords.data(), input.vertexCount, triangles.data(), areas.data(),
                            triangleCount, *solid, config.walkableClimb)) {
    return {};
  }
  // The order matters: this filter can make spans walkable again, so the ledge filter has to run
  // after it.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, Freer<rcFreeCompactHeightfield>> compact(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
    return {};
  // The compact field holds all that the later steps need, so the memory goes back early while
  // other workers are baking.
  solid.reset();
  // Erosion comes before the regions so that polygons already keep the agent's radius from walls,
  // and a query can treat the agent as a point. The regions in turn need the distance field.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
      !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea)) {
    return {};
  }
  std::unique_ptr<rcContourSet, Freer<rcFreeContourSet>> contours(rcAllocContourSet());
  if (!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
    return {};
  std::unique_ptr<rcPolyMesh, Freer<rcFreePolyMesh>> polys(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) return {};
  std::unique_ptr<rcPolyMeshDetail, Freer<rcFreePolyMeshDetail>> detail(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist, config.detailSampleMaxError,
                             *detail)) {
    return {};
  }
  if (polys->npolys == 0) return {};
  for (int i = 0; i < polys->npolys; ++i) {
    // Recast leaves the flags at zero, which the query filter would reject.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? WALKABLE_FLAG : 0;
  }

  dtNavMeshCreateParams params{};
  // These pointers are only borrowed; dtCreateNavMeshData copies everything into one block, so the
  // Recast meshes can be freed on return.
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Back to world units from the rounded cell counts, so the values match what was baked: a height
  // of 1.9 stored as 10 cells of 0.2 becomes 2.0.
  params.walkableHeight = config.walkableHeight * config.ch;
  params.walkableRadius = config.walkableRadius * config.cs;
  params.walkableClimb = config.walkableClimb * config.ch;
  params.tileX = tileX;
  // Detour's tile y runs along the world's z.
  params.tileY = tileZ;
  // Taken from the mesh rather than config, because the contour step has already removed the
  // border from these bounds.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  TileData tile;
  if (!dtCreateNavMeshData(&params, &data, &tile.size)) {
    // Detour does not report through the context, so the error is added by hand; it makes the
    // whole bake fail.
    context.errors.push_back("tile " + std::to_string(tileX) + ", " + std::to_string(tileZ) +
                             " has too many polygons");
    return {};
  }
  tile.data.reset(data);
  return tile;
}

}  // namespace

// query points into mesh, so mesh is declared first and destroyed last.
struct NavMesh::Baked {
  std::unique_ptr<dtNavMesh, Freer<dtFreeNavMesh>> mesh{dtAllocNavMesh()};
  std::unique_ptr<dtNavMeshQuery, Freer<dtFreeNavMeshQuery>> query{dtAllocNavMeshQuery()};
  dtQueryFilter filter;

  // The polygon nearest to point inside the box, and the nearest point on it; 0 when none.
  dtPolyRef Nearest(const Vec3& point, const Vec3& halfExtents, Float3& nearest) const {
    const Float3 center = ToDetour(point), extents = ToDetour(halfExtents);
    // The search can succeed without finding a polygon, so callers test the reference, which then
    // stays 0.
    dtPolyRef ref = 0;
    if (dtStatusFailed(
            query->findNearestPoly(center.data(), extents.data(), &filter, &ref, nearest.data()))) {
      return 0;
    }
    return ref;
  }
};

NavMesh::NavMesh(World& world) : world_(world) {
  // Read again at each scene load, so a changed setting counts from the next load on. Any value
  // but "0" allows the bake.
  auto bakeOnLoad = [&world] { return world.Setting(BAKE_ON_LOAD_SETTING, "1") != "0"; };
  // For a scene that was loaded before this object existed, the bake waits until Mesh() is first
  // called.
  sceneBakeDue_ = !world.sceneName().empty() && bakeOnLoad();
  sceneLoaded_ = world.SceneLoaded.Subscribe([this, bakeOnLoad](const std::string&) {
    if (bakeOnLoad()) BakeFromScene();
  });
}

// Defined here, where Baked is a complete type that can be deleted.
NavMesh::~NavMesh() = default;

bool NavMesh::Bake(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
                   const NavMeshSettings& settings) {
  // Also drops a due scene bake, which would otherwise replace this mesh at the next query.
  Clear();
  // BakeFromScene passes settings_ itself, so settings may be the same object; Clear() must leave
  // it alone. The settings are kept even if the bake is refused.
  settings_ = settings;
  if (!CheckInput(vertices, triangles, settings)) return false;

  const BakeInput input(vertices, triangles, settings.agentMaxSlope);
  rcConfig config = MakeConfig(settings);
  rcCalcBounds(input.coords.data(), input.vertexCount, config.bmin, config.bmax);
  int gridWidth = 0, gridHeight = 0;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &gridWidth, &gridHeight);
  // Widened before multiplying: 100000 x 100000 cells would overflow an int.
  if (static_cast<long long>(gridWidth) * gridHeight > MAX_GRID_CELLS) {
    return Refuse("grid of " + std::to_string(gridWidth) + " x " + std::to_string(gridHeight) +
                  " cells is too large; use larger cells");
  }

  // Rounds up so that a partly filled last tile counts: 300 cells need (300 + 127) / 128 = 3
  // tiles.
  const int tilesX = (gridWidth + TILE_CELLS - 1) / TILE_CELLS;
  const int tilesZ = (gridHeight + TILE_CELLS - 1) / TILE_CELLS;
  std::vector<TileData> tiles(static_cast<size_t>(tilesX) * tilesZ);
  std::vector<std::string> errors;
  std::mutex errorsMutex;
  std::atomic<size_t> nextTile{0};
  auto work = [&] {
    BakeContext context;
    // The atomic counter hands each index to one worker, which writes only that element of tiles,
    // so no lock is needed. Index 7 with tilesX = 3 is tile (1, 2).
    for (size_t i = nextTile++; i < tiles.size(); i = nextTile++) {
      tiles[i] =
          BuildTile(context, config, input, static_cast<int>(i) % tilesX, static_cast<int>(i) / tilesX);
    }
    std::lock_guard lock(errorsMutex);
    errors.insert(errors.end(), context.errors.begin(), context.errors.end());
  };
  // hardware_concurrency may return 0, hence the minimum of 1. The calling thread works too, so
  // the loop below starts at 1.
  const size_t workerCount =
      std::min<size_t>(tiles.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (size_t i = 1; i < workerCount; ++i) workers.emplace_back(work);
  work();
  // Everything the workers reference lives on this stack, and tiles and errors may be read only
  // after all have finished.
  for (std::thread& worker : workers) worker.join();
  for (const std::string& error : errors) Log::Error("navigation: " + error);
  // One failed tile fails the bake rather than leaving a hole in the mesh.
  if (!errors.empty()) return false;

  // Splits the shared bits: 12 tiles need bit_width(11) = 4 bits, so there is room for 16 tiles of
  // 1 << 18 polygons each.
  const int tileBits = static_cast<int>(std::bit_width(tiles.size() - 1));
  dtNavMeshParams params{};
  // Origin and tile size must match those used in BuildTile, or Detour would look for a position
  // in the wrong tile.
  rcVcopy(params.orig, config.bmin);
  params.tileWidth = params.tileHeight = TILE_CELLS * config.cs;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (POLY_REF_BITS - tileBits);
  auto baked = std::make_unique<Baked>();
  if (dtStatusFailed(baked->mesh->init(&params))) return Refuse("out of memory");
  bool walkable = false;
  for (TileData& tile : tiles) {
    if (!tile.data) continue;
    // A higher polygon index would not fit in its share of the reference bits.
    if (reinterpret_cast<const dtMeshHeader*>(tile.data.get())->polyCount > params.maxPolys) {
      return Refuse("too many polygons in a tile; use larger cells");
    }
    if (dtStatusFailed(baked->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      return Refuse("out of memory");
    }
    // Released only after addTile has succeeded; until then the tile still owns the block, so a
    // failure frees it once.
    tile.data.release();  // the mesh frees it now
    walkable = true;
  }
  if (!walkable) return Refuse("nothing is walkable");
  if (dtStatusFailed(baked->query->init(baked->mesh.get(), MAX_SEARCH_NODES))) return Refuse("out of memory");
  baked->filter.setIncludeFlags(WALKABLE_FLAG);
  // Moving the owner leaves the mesh and query where they are on the heap, so the query's pointer
  // to the mesh stays valid.
  baked_ = std::move(baked);
  return true;
}

// Bakes with the settings of the last Bake call, or the initial ones if there was none.
bool NavMesh::BakeFromScene(LayerMask mask) {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  world_.Get<Physics>().CollectStaticGeometry(vertices, triangles, mask);
  if (triangles.empty()) {
    // Ends the due bake as well, so queries in a scene without colliders do not collect its
    // geometry again each time.
    Clear();
    Log::Info("navigation: no static colliders to bake");
    return false;
  }
  return Bake(vertices, triangles, settings_);
}

void NavMesh::Clear() {
  sceneBakeDue_ = false;
  baked_.reset();
  // Goes up with every clear and so with every bake attempt, even a refused one.
  ++version_;
}

bool NavMesh::isBaked() {
  return Mesh() != nullptr;
}

// BakeFromScene reaches Clear() on both of its branches, so a due bake runs once even if it fails.
// The pointer is good until the next Clear().
NavMesh::Baked* NavMesh::Mesh() {
  if (sceneBakeDue_) BakeFromScene();
  return baked_.get();
}

// The baked surface stops about one radius short of walls, so the box reaches two radii sideways
// to catch a point beside one. The cell size keeps it from going flat for a radius of 0.
Vec3 NavMesh::PathEndExtents() const {
  const float aside = std::fmax(2.0f * settings_.agentRadius, settings_.cellSize);
  return {aside, settings_.agentHeight, aside};
}

std::optional<Vec3> NavMesh::ClosestPoint(const Vec3& point, const Vec3& halfExtents) {
  Baked* baked = Mesh();
  Float3 nearest{};
  if (!baked || !baked->Nearest(point, halfExtents, nearest)) return std::nullopt;
  return FromDetour(nearest.data());
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) {
  // Also turns away NaN.
  if (!(maxDistance > 0)) return std::nullopt;
  std::optional<Vec3> nearest = ClosestPoint(point, Vec3(maxDistance, maxDistance, maxDistance));
  // The box reaches further at its corners than the distance allows: for 2 units, up to about
  // 3.46. This check cuts it back to a sphere.
  if (!nearest || Vec3::Distance(*nearest, point) > maxDistance) return std::nullopt;
  return nearest;
}

// Finds a corridor of polygons, then pulls it tight into corner points. The first and last corners
// are the snapped ends on the mesh, not from and to themselves. An empty result means there is no
// complete path.
std::vector<Vec3> NavMesh::CalculatePath(const Vec3& from, const Vec3& to) {
  Baked* baked = Mesh();
  if (!baked) return {};
  Float3 start{}, end{};
  const dtPolyRef startRef = baked->Nearest(from, PathEndExtents(), start);
  const dtPolyRef endRef = baked->Nearest(to, PathEndExtents(), end);
  if (!startRef || !endRef) return {};

  std::array<dtPolyRef, MAX_PATH_POLYS> path;
  int pathCount = 0;
  dtStatus status = baked->query->findPath(startRef, endRef, start.data(), end.data(), &baked->filter,
                                           path.data(), &pathCount, MAX_PATH_POLYS);
  // For a goal that cannot be reached Detour still succeeds, with a path to the nearest polygon it
  // found, so the last polygon has to be checked.
  if (dtStatusFailed(status) || pathCount == 0 || path[pathCount - 1] != endRef) return {};

  std::array<float, MAX_CORNERS * 3> straight;
  int cornerCount = 0;
  status = baked->query->findStraightPath(start.data(), end.data(), path.data(), pathCount, straight.data(),
                                          nullptr, nullptr, &cornerCount, MAX_CORNERS);
  // A full buffer counts as success in Detour but would leave a path that stops short.
  if (dtStatusFailed(status) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) return {};
  std::vector<Vec3> corners;
  corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i) corners.push_back(FromDetour(&straight[i * 3]));
  return corners;
}

std::optional<Vec3> NavMesh::Raycast(const Vec3& from, const Vec3& to) {
  Baked* baked = Mesh();
  Float3 start{};
  const dtPolyRef startRef = baked ? baked->Nearest(from, PathEndExtents(), start) : 0;
  // A start off the mesh counts as blocked at once, since an empty result means the way is clear.
  if (!startRef) return from;
  const Float3 end = ToDetour(to);
  float t = 0;
  Float3 normal{};
  std::array<dtPolyRef, MAX_PATH_POLYS> path;
  int pathCount = 0;
  if (dtStatusFailed(baked->query->raycast(startRef, start.data(), end.data(), &baked->filter, &t,
                                           normal.data(), path.data(), &pathCount, MAX_PATH_POLYS))) {
    return from;
  }
  // Detour's mark for a ray that reached its end without meeting a wall.
  if (t == FLT_MAX) return std::nullopt;
  // t is a fraction of the way from the snapped start: from x = 0 to 10, t = 0.4 gives 4. The
  // height on that line may be off the ground, so it is replaced by that of the last polygon
  // crossed, if it can be found.
  Vec3 hit = Vec3::LerpUnclamped(FromDetour(start.data()), to, t);
  const Float3 at = ToDetour(hit);
  float height = 0;
  if (pathCount > 0 &&
      dtStatusSucceed(baked->query->getPolyHeight(path[pathCount - 1], at.data(), &height))) {
    hit.y = height;
  }
  return hit;
}

// Walks from the snapped start towards to and slides along walls in between, so the result may lie
// beside the straight line or short of its end.
std::optional<Vec3> NavMesh::MoveAlongSurface(const Vec3& from, const Vec3& to) {
  Baked* baked = Mesh();
  Float3 start{};
  const dtPolyRef startRef = baked ? baked->Nearest(from, PathEndExtents(), start) : 0;
  if (!startRef) return std::nullopt;
  const Float3 end = ToDetour(to);
  Float3 reached{};
  std::array<dtPolyRef, MAX_SLIDE_POLYS> visited;
  int visitedCount = 0;
  if (dtStatusFailed(baked->query->moveAlongSurface(startRef, start.data(), end.data(), &baked->filter,
                                                    reached.data(), visited.data(), &visitedCount,
                                                    MAX_SLIDE_POLYS)) ||
      visitedCount == 0) {
    return std::nullopt;
  }
  // moveAlongSurface does not fit its result to the surface height, so it is looked up in the last
  // polygon visited. Starting from reached[1] keeps that height if the lookup fails.
  float height = reached[1];
  baked->query->getPolyHeight(visited[visitedCount - 1], reached.data(), &height);
  reached[1] = height;
  return FromDetour(reached.data());
}

}  // namespace engine
