# The asset pipeline: turns assets/ into what the game loads, all in one folder
# (${PROJECT_BINARY_DIR}/assets) so that the web page can preload it whole:
#   atlas.json, atlas*.png   art/**/*.svg rasterised (rsvg-convert) and packed (gloop-atlas)
#   audio/NAME.wav           spoken lines, scores and synthesised sounds, levelled (Sounds.cmake)
#   or audio/NAME.ogg        the same, encoded to Ogg Vorbis with sox (GLOOP_AUDIO_FORMAT=ogg, the page)
#   scenes/*.json, settings.json   copied as they are
#   manifest.json            image names with their sizes in world units, sound names
# Target: gloop_assets (part of ALL). A broken or missing asset, a duplicate name
# or a missing tool stops the build with a message naming the file.

set(GLOOP_ART_SCALE 1.5 CACHE STRING "Supersampling of the art: atlas pixels per SVG px (1 = 100 px per world unit)")
set(GLOOP_BACKGROUND_ZOOM 0.75 CACHE STRING "Atlas pixels per SVG px of full-screen backgrounds (*_bg, *_background)")
set(GLOOP_ATLAS_MAX_PAGE 4096 CACHE STRING "Largest atlas page side in px")
set(GLOOP_AUDIO_RATE 44100 CACHE STRING "Sample rate of the synthesised sounds and the voices, in Hz")
set(GLOOP_AUDIO_FORMAT wav CACHE STRING "What the sounds ship as: wav (16-bit PCM) or ogg (Vorbis, far smaller)")
set_property(CACHE GLOOP_AUDIO_FORMAT PROPERTY STRINGS wav ogg)
set(GLOOP_VORBIS_QUALITY 3 CACHE STRING "Vorbis quality of the ogg sounds (sox -C, -1 to 10)")
set(GLOOP_MUSIC_VORBIS_QUALITY 0 CACHE STRING "Vorbis quality of the ogg music (the longest sound by far)")
set(GLOOP_MUSIC_VORBIS_RATE 22050 CACHE STRING "Sample rate of the ogg music (its 128 s at 44.1 kHz would cost 0.34 MB more)")
# The desktop decodes LZ4 pages far faster than PNG; the page ships PNG, which the browser decodes.
if(EMSCRIPTEN)
  set(gloop_default_page_format png)
else()
  set(gloop_default_page_format lz4)
endif()
set(GLOOP_ATLAS_FORMAT ${gloop_default_page_format} CACHE STRING "Atlas pages as png, or lz4 (premultiplied RGBA, fastest to load)")
set_property(CACHE GLOOP_ATLAS_FORMAT PROPERTY STRINGS png lz4)
option(GLOOP_ATLAS_OPTIPNG "Recompress the atlas pages with optipng (lossless, slower to build)" OFF)
# The page's browser uploads a decoded page as it is, so its PNG pages hold premultiplied colour.
if(EMSCRIPTEN)
  set(gloop_default_premultiplied ON)
else()
  set(gloop_default_premultiplied OFF)
endif()
option(GLOOP_ATLAS_PREMULTIPLIED "PNG atlas pages with premultiplied colour (the page's)" ${gloop_default_premultiplied})
# The page's download: premultiplied PNG pages as they are, or WebP (lossless,
# or lossy at GLOOP_ATLAS_WEBP_QUALITY where that is smaller; 100: lossless only).
set(GLOOP_ATLAS_WEB_FORMAT png CACHE STRING "What the page's atlas pages ship as: png or webp")
set_property(CACHE GLOOP_ATLAS_WEB_FORMAT PROPERTY STRINGS png webp)
set(GLOOP_ATLAS_WEBP_QUALITY 100 CACHE STRING "WebP quality of the page's atlas pages (100: lossless only)")
# Each page also as DXT5, which the page uploads where the browser has S3TC
# textures: a quarter of the texture memory, but another 1 MB gzip in the site.
option(GLOOP_ATLAS_WEB_S3TC "The page's atlas pages also as S3TC (DXT5) textures" OFF)
# And as ETC1 (colour and alpha planes), for the phones whose browsers have only that.
option(GLOOP_ATLAS_WEB_ETC1 "The page's atlas pages also as ETC1 textures" OFF)

# Names become file names and JSON keys, so they stay plain.
set(GLOOP_ASSET_NAME_REGEX "^[A-Za-z0-9_.-]+$")

# Writes a file only when its text changes, so that what depends on it is not
# rebuilt for nothing. The text is taken literally.
function(gloop_write_if_changed path text)
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()

function(gloop_find_tool var program package)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR "${program} is needed to build the game's assets: install it with "
                        "'apt-get install ${package}'")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Sounds.cmake)

# The packer and the synthesiser run on the build machine. A cross build (web)
# builds its own native copy of them.
function(gloop_asset_tools work)
  if(NOT CMAKE_CROSSCOMPILING)
    foreach(tool atlas synth manifest)
      set(gloop_${tool}_tool $<TARGET_FILE:gloop-${tool}> PARENT_SCOPE)
    endforeach()
    set(gloop_tool_deps gloop-atlas gloop-synth gloop-manifest PARENT_SCOPE)
    # Only where the hts_engine library is installed (see tools/voice).
    if(TARGET gloop-voice)
      set(gloop_voice_tool $<TARGET_FILE:gloop-voice> PARENT_SCOPE)
    endif()
    return()
  endif()
  include(ExternalProject)
  find_program(GLOOP_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
  find_program(GLOOP_HOST_CC NAMES cc gcc clang NO_CMAKE_FIND_ROOT_PATH)
  if(NOT GLOOP_HOST_CXX OR NOT GLOOP_HOST_CC)
    message(FATAL_ERROR "A native C/C++ compiler is needed to build the asset tools: apt-get install g++")
  endif()
  file(CONFIGURE OUTPUT ${work}/host/CMakeLists.txt CONTENT [[
cmake_minimum_required(VERSION 3.25)
project(gloop_asset_tools C CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_path(NLOHMANN_JSON_INCLUDE nlohmann/json.hpp REQUIRED)
add_library(gloop_warnings INTERFACE)
add_subdirectory(@PROJECT_SOURCE_DIR@/tools/atlas atlas)
add_subdirectory(@PROJECT_SOURCE_DIR@/tools/synth synth)
add_subdirectory(@PROJECT_SOURCE_DIR@/tools/voice voice)
]] @ONLY)
  set(bin ${work}/host-build)
  ExternalProject_Add(gloop_asset_tools
    SOURCE_DIR ${work}/host
    BINARY_DIR ${bin}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${GLOOP_HOST_CC} -DCMAKE_CXX_COMPILER=${GLOOP_HOST_CXX}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${bin}/atlas/gloop-atlas ${bin}/synth/gloop-synth ${bin}/atlas/gloop-manifest ${bin}/voice/gloop-voice)
  set(gloop_atlas_tool ${bin}/atlas/gloop-atlas PARENT_SCOPE)
  set(gloop_synth_tool ${bin}/synth/gloop-synth PARENT_SCOPE)
  set(gloop_manifest_tool ${bin}/atlas/gloop-manifest PARENT_SCOPE)
  set(gloop_voice_tool ${bin}/voice/gloop-voice PARENT_SCOPE)
  set(gloop_tool_deps gloop_asset_tools ${bin}/atlas/gloop-atlas ${bin}/synth/gloop-synth ${bin}/atlas/gloop-manifest
      PARENT_SCOPE)
endfunction()

function(gloop_add_assets)
  set(src ${PROJECT_SOURCE_DIR}/assets)
  set(out ${PROJECT_BINARY_DIR}/assets)
  set(work ${PROJECT_BINARY_DIR}/assets_work)
  file(MAKE_DIRECTORY ${out}/audio ${out}/scenes ${work}/art ${work}/audio)

  gloop_find_tool(GLOOP_RSVG_CONVERT rsvg-convert librsvg2-bin)
  gloop_find_tool(GLOOP_SOX sox sox)
  gloop_find_tool(GLOOP_FFMPEG ffmpeg ffmpeg)
  if(NOT GLOOP_ATLAS_FORMAT MATCHES "^(png|lz4)$")
    message(FATAL_ERROR "GLOOP_ATLAS_FORMAT is \"${GLOOP_ATLAS_FORMAT}\": either png or lz4")
  endif()
  if(GLOOP_ATLAS_OPTIPNG AND GLOOP_ATLAS_FORMAT STREQUAL "png")
    gloop_find_tool(GLOOP_OPTIPNG optipng optipng)
  endif()
  if(NOT GLOOP_ATLAS_WEB_FORMAT MATCHES "^(png|webp)$")
    message(FATAL_ERROR "GLOOP_ATLAS_WEB_FORMAT is \"${GLOOP_ATLAS_WEB_FORMAT}\": either png or webp")
  endif()
  set(gloop_webp OFF)
  if(EMSCRIPTEN AND GLOOP_ATLAS_WEB_FORMAT STREQUAL "webp" AND GLOOP_ATLAS_FORMAT STREQUAL "png")
    gloop_find_tool(GLOOP_CWEBP cwebp webp)
    set(gloop_webp ON)
  endif()
  if(NOT GLOOP_AUDIO_RATE MATCHES "^[0-9]+$")
    message(FATAL_ERROR "GLOOP_AUDIO_RATE is \"${GLOOP_AUDIO_RATE}\": a sample rate in Hz, such as 44100")
  endif()
  if(NOT GLOOP_AUDIO_FORMAT MATCHES "^(wav|ogg)$")
    message(FATAL_ERROR "GLOOP_AUDIO_FORMAT is \"${GLOOP_AUDIO_FORMAT}\": either wav or ogg")
  endif()
  # Shipped as Vorbis, the WAVs are only a step on the way and stay out of the assets.
  set(wav_dir ${out}/audio)
  if(GLOOP_AUDIO_FORMAT STREQUAL "ogg")
    foreach(quality GLOOP_VORBIS_QUALITY GLOOP_MUSIC_VORBIS_QUALITY)
      if(NOT ${quality} MATCHES "^-?[0-9]+(\\.[0-9]+)?$")
        message(FATAL_ERROR "${quality} is \"${${quality}}\": a number from -1 to 10")
      endif()
    endforeach()
    set(wav_dir ${work}/audio)
  endif()
  gloop_asset_tools(${work})
  set(all_outputs "")

  # --- Art (grouped by the scenes that show it) ---
  file(GLOB scene_sources CONFIGURE_DEPENDS ${src}/scenes/*.json)
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS ${src}/art/*.svg)
  list(SORT svgs)
  set(list_text "")
  set(pngs "")
  foreach(svg IN LISTS svgs)
    get_filename_component(name ${svg} NAME_WLE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${svg})
    if(NOT name MATCHES "${GLOOP_ASSET_NAME_REGEX}")
      message(FATAL_ERROR "${rel}: the image name \"${name}\" may only use letters, digits, '_', '-' and '.'")
    endif()
    if(DEFINED _gloop_image_${name})
      message(FATAL_ERROR "Image name \"${name}\" is used twice: ${_gloop_image_${name}} and ${rel}")
    endif()
    set(_gloop_image_${name} ${rel})
    set(png ${work}/art/${name}.png)
    # Backgrounds are soft gradients that fill the screen: half the pixels look the same.
    set(zoom ${GLOOP_ART_SCALE})
    if(name MATCHES "(_bg|_background)$")
      set(zoom ${GLOOP_BACKGROUND_ZOOM})
    endif()
    add_custom_command(OUTPUT ${png}
      COMMAND ${GLOOP_RSVG_CONVERT} --zoom ${zoom} --output ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rasterising ${rel}"
      VERBATIM)
    list(APPEND pngs ${png})
    string(APPEND list_text "${name}\t${png}\t${svg}\t${zoom}\n")
  endforeach()
  gloop_write_if_changed(${work}/atlas_list.txt "${list_text}")
  set(premultiplied "")
  if(GLOOP_ATLAS_PREMULTIPLIED AND GLOOP_ATLAS_FORMAT STREQUAL "png")
    set(premultiplied --premultiplied)
  endif()
  if(EMSCRIPTEN AND GLOOP_ATLAS_WEB_S3TC)
    list(APPEND premultiplied --s3tc)
  endif()
  if(EMSCRIPTEN AND GLOOP_ATLAS_WEB_ETC1)
    list(APPEND premultiplied --etc1)
  endif()
  if(EMSCRIPTEN)
    # The page reads atlas.json before its first frame: without indentation it is half the bytes.
    list(APPEND premultiplied --compact)
  endif()
  set(optimise "")
  if(gloop_webp)
    set(optimise COMMAND ${CMAKE_COMMAND} -DATLAS=${out}/atlas.json -DCWEBP=${GLOOP_CWEBP}
                 -DQUALITY=${GLOOP_ATLAS_WEBP_QUALITY} -P ${PROJECT_SOURCE_DIR}/tools/atlas/web_pages.cmake)
  elseif(GLOOP_ATLAS_OPTIPNG AND GLOOP_ATLAS_FORMAT STREQUAL "png")
    set(optimise COMMAND ${CMAKE_COMMAND} -DATLAS=${out}/atlas.json -DOPTIPNG=${GLOOP_OPTIPNG}
                 -P ${PROJECT_SOURCE_DIR}/tools/atlas/optimise_pages.cmake)
  endif()
  add_custom_command(OUTPUT ${out}/atlas.json
    COMMAND ${gloop_atlas_tool} --list ${work}/atlas_list.txt --out ${out} --ppu 100 --scale ${GLOOP_ART_SCALE}
            --padding 2 --max-page ${GLOOP_ATLAS_MAX_PAGE} --scenes ${src}/scenes
            --format ${GLOOP_ATLAS_FORMAT} ${premultiplied}
    ${optimise}
    DEPENDS ${pngs} ${svgs} ${scene_sources} ${work}/atlas_list.txt ${gloop_tool_deps} ${PROJECT_SOURCE_DIR}/tools/atlas/optimise_pages.cmake
            ${PROJECT_SOURCE_DIR}/tools/atlas/web_pages.cmake
    COMMENT "Packing the art atlas"
    VERBATIM)
  list(APPEND all_outputs ${out}/atlas.json)

  # --- Sounds: spoken, played from scores and synthesised, then levelled ---
  gloop_add_sounds(${src} ${work} ${wav_dir} ${gloop_synth_tool} "${gloop_voice_tool}" "${gloop_tool_deps}")
  set(sound_names ${gloop_sound_names})
  set(wavs ${gloop_sound_wavs})
  list(APPEND all_outputs ${wavs})

  # --- What the sounds ship as ---
  if(GLOOP_AUDIO_FORMAT STREQUAL "ogg")
    set(shipped "")
    foreach(name IN LISTS sound_names)
      set(ogg ${out}/audio/${name}.ogg)
      set(quality ${GLOOP_VORBIS_QUALITY})
      set(resample "")
      if(name IN_LIST gloop_music_names)
        set(quality ${GLOOP_MUSIC_VORBIS_QUALITY})
        set(resample rate -v ${GLOOP_MUSIC_VORBIS_RATE})
      endif()
      # -R: the same stream serial number every build, so an unchanged sound is an unchanged file.
      add_custom_command(OUTPUT ${ogg}
        COMMAND ${GLOOP_SOX} -R ${wav_dir}/${name}.wav -C ${quality} ${ogg} ${resample}
        DEPENDS ${wav_dir}/${name}.wav
        COMMENT "Encoding ${name} to Ogg Vorbis"
        VERBATIM)
      list(APPEND shipped ${ogg})
    endforeach()
    list(APPEND all_outputs ${shipped})
  else()
    set(shipped ${wavs})
  endif()

  # --- Scenes and settings, copied as they are ---
  file(GLOB scenes CONFIGURE_DEPENDS ${src}/scenes/*.json)
  file(GLOB settings CONFIGURE_DEPENDS ${src}/settings.json)
  foreach(file IN LISTS scenes settings)
    file(RELATIVE_PATH rel ${src} ${file})
    add_custom_command(OUTPUT ${out}/${rel}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${out}/${rel}
      DEPENDS ${file}
      COMMENT "Copying assets/${rel}"
      VERBATIM)
    list(APPEND all_outputs ${out}/${rel})
  endforeach()

  # --- Manifest ---
  gloop_write_if_changed(${work}/sound_names.txt "${gloop_sound_list}")
  add_custom_command(OUTPUT ${out}/manifest.json
    COMMAND ${gloop_manifest_tool} --atlas ${out}/atlas.json --sounds ${work}/sound_names.txt --audio ${out}/audio
            --format ${GLOOP_AUDIO_FORMAT} --out ${out}/manifest.json
    DEPENDS ${out}/atlas.json ${work}/sound_names.txt ${shipped} ${work}/sounds.stamp ${gloop_tool_deps}
    COMMENT "Writing the asset manifest"
    VERBATIM)
  list(APPEND all_outputs ${out}/manifest.json)

  add_custom_target(gloop_assets ALL DEPENDS ${all_outputs})

  # What a removed sound or scene, or the other sound format, left behind would still be shipped.
  file(GLOB made ${out}/audio/*.wav ${out}/audio/*.ogg ${out}/scenes/*.json ${out}/settings.json)
  foreach(file IN LISTS made)
    if(NOT file IN_LIST all_outputs AND NOT file IN_LIST shipped)
      file(REMOVE ${file})
    endif()
  endforeach()

  # The asset tests drive the packer and the synthesiser through their
  # libraries, and read the built sounds.
  if(TARGET test_assets AND TARGET gloop_atlas_core)
    target_link_libraries(test_assets PRIVATE gloop_atlas_core gloop_synth_core)
    target_compile_definitions(test_assets PRIVATE GLOOP_AUDIO_RATE=${GLOOP_AUDIO_RATE}
                               GLOOP_AUDIO_FORMAT="${GLOOP_AUDIO_FORMAT}")
    add_dependencies(test_assets gloop_assets)
  endif()
endfunction()

# Run once the whole project is read, so the tool and test targets exist.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL gloop_add_assets)
