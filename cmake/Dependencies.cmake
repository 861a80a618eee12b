# Every third-party library is found here once and exposed as a target named rooster::<lib>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(Bullet REQUIRED)
add_library(rooster_bullet INTERFACE)
target_include_directories(rooster_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(rooster_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
add_library(rooster::bullet ALIAS rooster_bullet)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(rooster_recast INTERFACE)
target_include_directories(rooster_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(rooster_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
add_library(rooster::recast ALIAS rooster_recast)

pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
add_library(rooster::enet ALIAS PkgConfig::ENET)

find_package(SQLite3 REQUIRED)
add_library(rooster::sqlite ALIAS SQLite::SQLite3)

find_package(nlohmann_json 3.11 CONFIG REQUIRED)
add_library(rooster::json ALIAS nlohmann_json::nlohmann_json)

pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(rooster::httplib ALIAS PkgConfig::HTTPLIB)

find_package(SDL2 CONFIG REQUIRED)
add_library(rooster::sdl ALIAS SDL2::SDL2)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(rooster::imgui ALIAS PkgConfig::IMGUI)

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(rooster::stb ALIAS PkgConfig::STB)

find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
add_library(rooster::gl ALIAS OpenGL::OpenGL)

if(ROOSTER_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROOSTER_BENCH)
  find_package(benchmark REQUIRED)
endif()
