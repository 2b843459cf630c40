# Every third-party dependency is found here and nowhere else.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
# The Vorbis encoder, for the sound synthesiser in tools/ only; the game decodes with stb_vorbis.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
# The font with Chinese glyphs (fonts-wqy-microhei); the build copies it into the content folder.
find_file(ASHBLADE_CJK_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy REQUIRED NO_DEFAULT_PATH)

# stb is header-only for us: the implementations are compiled in engine/serial.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(ashblade_stb INTERFACE)
target_include_directories(ashblade_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(ASHBLADE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ASHBLADE_BENCH)
  find_package(benchmark REQUIRED)
endif()
